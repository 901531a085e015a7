// The progress line of a long conversion at a terminal: under "Converting...", the share of the
// input read so far, erased again when the run ends or stops, so that the screen then shows just
// what it would have shown without it. Through a pipe or into a file nothing is written.
#pragma once

// Blocks the input channels may still read before progress_look is due. Every refill of an input
// buffer counts it down, so the clock is looked at once per many blocks and never per line.
extern int progress_blocks_left;

// Starts watching the input on channel, whose whole length is read: the line shows once the run
// has taken a second, when standard output is a terminal. Called right after "Converting...".
void progress_start(int channel);
// Looks at the clock and draws the line when it is due; the input channel calls it when
// progress_blocks_left has run out. Kept out of line and marked rare, so that the reading code
// it is called from is compiled as it would be without it.
[[gnu::cold, gnu::noinline]] void progress_look();
// Erases the line if it was drawn and stops watching. Called at the end of the run and before
// an error stop's message; does nothing when there is no line.
void progress_finish();
// Erases the line with a single write; safe inside a signal handler.
void progress_erase_quietly();
