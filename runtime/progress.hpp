// The progress line of a long conversion at a terminal: under "Converting...", the share of the
// input read so far, erased again when the run ends or stops, so that the screen then shows just
// what it would have shown without it. Through a pipe or into a file nothing is written.
// The input channels tell it how far they have read; it knows nothing of channels itself.
#pragma once

#include <cstdint>

// Blocks the input channels may still read before progress_look is due. Every refill of an input
// buffer counts it down, so the clock is looked at once per many blocks and never per line.
extern int progress_blocks_left;

// Starts watching the input of the run, length bytes long: the line shows once the run has taken
// a second, when standard output is a terminal. Called right after "Converting...".
void progress_start(std::int64_t length);
// Looks at the clock and draws the line when it is due, the input read up to position. Kept out
// of line and marked rare, so that the reading code it is called from is compiled as it would be
// without it.
[[gnu::cold, gnu::noinline]] void progress_look(std::int64_t position);
// Counts a block read into an input buffer, the input now read up to position: the refill of an
// input channel calls it. A countdown, so that the progress line costs one subtraction a block.
inline void progress_block_read(std::int64_t position) {
    if (--progress_blocks_left <= 0) progress_look(position);
}
// Erases the line if it was drawn and stops watching. Called at the end of the run and before
// an error stop's message; does nothing when there is no line.
void progress_finish();
