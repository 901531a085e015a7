// The system calls under the file channels: one call per block, repeated only when a signal
// interrupted it before anything moved, and counted so that tests can see how often the file
// system is called.
#pragma once

#include <cstdint>

// How many read and write calls reached the system since the program started.
extern std::int64_t file_read_calls;
extern std::int64_t file_write_calls;

// Opens path with flags (and mode when creating); the descriptor, or -1 with errno set.
int open_file(const char* path, int flags, unsigned mode);
// One read of up to size bytes: the count read, 0 at the end of the file, -1 on failure.
long read_block(int fd, char* buffer, long size);
// One write of size bytes: the count written (less on a full disk), -1 on failure.
long write_block(int fd, const char* bytes, long size);
// One byte of standard input into byte, waiting for it: 1 when read, 0 at its end, -1 with errno
// set when it fails. A read interrupted by a signal, or one that would wait on an input made
// non-blocking, is made again. Answers are read a byte at a time, so that nothing after an
// answer's line is taken from an input the program shares with others.
int read_input_byte(char& byte);
