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
// The blocks of a run written at once, before a thread is started (256 KiB): a smaller output
// gains less from the writer than starting and ending a thread costs (docs/performance.md).
inline constexpr int blocks_before_writer = 128;

// A block that could not be written: its file's descriptor and the errno of the failed call, or
// 0 when the call wrote only part of the block.
struct output_failure {
    int fd;
    int error;
};

// Hands over the output_block_size bytes at block, to be written to fd after every block handed
// over before it, by the writer thread or at once; gives the buffer of writer_buffer_size bytes
// the channel goes on in. Null, with the failure told once, when this or an earlier block failed.
char* hand_over_block(int fd, char* block, output_failure& failure);
// Waits until every block handed over is written; false, with the failure told, when one failed.
bool wait_for_blocks(output_failure& failure);
// Ends the writer thread once it has written what it holds; the next block is the first of a
// run again.
void end_output_writer();
// True while the writer thread runs.
bool output_writer_running();
