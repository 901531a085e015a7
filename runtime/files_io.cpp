/*
 * Wraps the system's open, read and write so that a call broken off by a signal is repeated, while
 * other failures reach the caller with errno intact.
 */
#include "files_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

std::int64_t file_read_calls = 0;
std::int64_t file_write_calls = 0;

int open_file(const char* path, int flags, unsigned mode) {
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started by exec; O_NOCTTY keeps a
        // terminal opened by path from becoming the controlling one.
        fd = open(path, flags | O_CLOEXEC | O_NOCTTY, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

long read_block(int fd, char* buffer, long size) {
    ssize_t got;
    do {
        // Counted inside the loop: a read interrupted once and then repeated adds 2.
        ++file_read_calls;
        got = read(fd, buffer, static_cast<size_t>(size));
    } while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

long write_block(int fd, const char* bytes, long size) {
    ssize_t put;
    do {
        ++file_write_calls;
        // A short count is returned as it is, not continued here.
        put = write(fd, bytes, static_cast<size_t>(size));
    } while (put < 0 && errno == EINTR);
    return static_cast<long>(put);
}

int read_input_byte(char& byte) {
    for (;;) {
        // Not counted in file_read_calls.
        ssize_t got = read(0, &byte, 1);
        if (got >= 0) return static_cast<int>(got);
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd in{0, POLLIN, 0};
            // The result of poll can be ignored: after input, a hang-up or a signal alike, the
            // next read decides.
            poll(&in, 1, -1);
        } else if (errno != EINTR) {
            return -1;
        }
    }
}
