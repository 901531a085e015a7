// The writer thread of the output channels: full blocks of output handed to it are written in
// the order they came, with one write call each, while the conversion goes on making the next
// ones. A block that fails ends the writing: nothing handed over after it is written, and the
// failure is told at the next hand-over or wait, where the program stops as it would have had
// the block been written when it was handed over.
#pragma once

// The size of every block handed over: the channels' buffer.
inline constexpr int output_block_size = 2048;
// The size of a buffer of the ring: a block and the room after it that output_room gives.
inline constexpr int writer_buffer_size = output_block_size + 512;

// The buffers of the writer's ring: the blocks handed over and not yet written, and the one the
// channel fills (80 KiB in all).
inline constexpr unsigned writer_ring_blocks = 32;
// The blocks of a run written at once, before a thread is started (256 KiB): starting and ending
// a thread costs about as much as writing a hundred blocks beside the conversion saves, so a
// smaller output starts none.
inline constexpr int blocks_before_writer = 128;

// A block that could not be written: its file's descriptor and the errno of the failed call, or
// 0 when the call wrote only part of the block.
struct output_failure {
    int fd;
    int error;
};

// Hands over the output_block_size bytes at block, to be written to fd after every block handed
// over before it: later, by the writer thread, or at once: the first blocks of a run, every
// block of a run whose output is a device (a terminal, /dev/null) or that cannot start a thread,
// and those of every output but the one the thread was started for. Gives the buffer the channel
// goes on in, of writer_buffer_size bytes: block itself when it was written at once, else a block
// of the ring that is the channel's until it hands that over. Null, with the failure told, when
// this block or one handed over before failed; each failure is told once, and the blocks handed
// over after it are dropped unwritten.
char* hand_over_block(int fd, char* block, output_failure& failure);
// Waits until every block handed over is written; false, with the failure told, when one failed.
bool wait_for_blocks(output_failure& failure);
// Ends the writer thread once it has written what it holds; the next block is the first of a
// run again.
void end_output_writer();
// True while the writer thread runs.
bool output_writer_running();
