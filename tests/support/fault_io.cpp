// A library put in front of a program with LD_PRELOAD that makes its file calls fail, for the
// tests of the error stop. It stands in for write and read; on descriptors above 2 (the files,
// not the screen, the keyboard or the error messages) it counts the bytes that pass, and once as
// many have passed as the environment asks, every further call fails with the errno it names:
//   FAULT_WRITE_ERRNO=EIO FAULT_WRITE_AFTER=4096   writes fail after 4096 bytes were written
//   FAULT_READ_ERRNO=EIO  FAULT_READ_AFTER=0       every read of a file fails
//   FAULT_CLOSE_ERRNO=EDQUOT FAULT_CLOSE_OF=output   closing a file open for writing fails
//                                                   after it closed (as NFS reports a failed
//                                                   write-back); FAULT_CLOSE_OF=input: one
//                                                   open for reading
//   FAULT_TERMINAL_READ_ERRNO=EIO FAULT_TERMINAL_READ_AFTER=2
//                                                   reads of standard input, when it is a
//                                                   terminal, fail after 2 bytes were read (as
//                                                   a job in the background of a shell that is
//                                                   gone finds)
// The errno is a name (EIO, ENOSPC, EDQUOT, EFBIG, EACCES) or a number. It also counts folders
// read: with FAULT_FOLDERS_READ=path, every opendir adds a line with the folder's name to the
// file at path. Only the tests use it.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct fault {
    int error = 0;     // the errno to fail with; 0: no fault
    long after = 0;    // the bytes that pass before the calls fail
    long passed = 0;   // the bytes that passed so far
    bool read = false; // the settings have been read
};

fault write_fault, read_fault, terminal_fault;

int errno_named(const char* name) {
    const struct {
        const char* name;
        int number;
    } names[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG},
                 {"EACCES", EACCES}, {"EPERM", EPERM},   {"EROFS", EROFS}};
    for (const auto& n : names)
        if (std::strcmp(n.name, name) == 0) return n.number;
    return std::atoi(name);
}

fault& settings(fault& f, const char* error_variable, const char* after_variable) {
    if (!f.read) {
        const char* error = std::getenv(error_variable);
        const char* after = std::getenv(after_variable);
        f.error = error ? errno_named(error) : 0;
        f.after = after ? std::atol(after) : 0;
        f.read = true;
    }
    return f;
}

// The call fails when the descriptor is a file's and the bytes allowed have passed.
bool fails(fault& f, int fd) {
    if (fd <= 2 || f.error == 0 || f.passed < f.after) return false;
    errno = f.error;
    return true;
}

} // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    static auto next =
        reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    fault& f = settings(write_fault, "FAULT_WRITE_ERRNO", "FAULT_WRITE_AFTER");
    if (fails(f, fd)) return -1;
    ssize_t put = next(fd, bytes, size);
    if (fd > 2 && put > 0) f.passed += put;
    return put;
}

extern "C" ssize_t read(int fd, void* bytes, size_t size) {
    static auto next = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    if (fd == 0 && isatty(0)) {
        fault& t =
            settings(terminal_fault, "FAULT_TERMINAL_READ_ERRNO", "FAULT_TERMINAL_READ_AFTER");
        if (t.error != 0 && t.passed >= t.after) {
            errno = t.error;
            return -1;
        }
        ssize_t got = next(fd, bytes, size);
        if (got > 0) t.passed += got;
        return got;
    }
    fault& f = settings(read_fault, "FAULT_READ_ERRNO", "FAULT_READ_AFTER");
    if (fails(f, fd)) return -1;
    ssize_t got = next(fd, bytes, size);
    if (fd > 2 && got > 0) f.passed += got;
    return got;
}

extern "C" int close(int fd) {
    static auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
    const char* error = std::getenv("FAULT_CLOSE_ERRNO");
    const char* of = std::getenv("FAULT_CLOSE_OF");
    int mode = fd > 2 ? fcntl(fd, F_GETFL) : -1;
    int result = next(fd);
    if (result != 0 || !error || !of || mode < 0) return result;
    bool output = (mode & O_ACCMODE) == O_WRONLY;
    if (output == (std::strcmp(of, "output") == 0)) {
        errno = errno_named(error);
        return -1;
    }
    return result;
}

extern "C" DIR* opendir(const char* name) {
    static auto next = reinterpret_cast<DIR* (*)(const char*)>(dlsym(RTLD_NEXT, "opendir"));
    if (const char* count = std::getenv("FAULT_FOLDERS_READ")) {
        // Written with the system call itself, so that the write above counts nothing.
        int fd = static_cast<int>(syscall(SYS_open, count, O_WRONLY | O_CREAT | O_APPEND, 0644));
        if (fd >= 0) {
            syscall(SYS_write, fd, name, std::strlen(name));
            syscall(SYS_write, fd, "\n", 1);
            syscall(SYS_close, fd);
        }
    }
    return next(name);
}
