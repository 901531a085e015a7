// Which file a name or a descriptor is.
//
// The input is opened without waiting for a writer (a FIFO put in the place of the input after
// the dialogue would hold the program for good); reads then block as usual.
//
// An existing output is opened first without being emptied: when it is one of the open files
// (the same device and inode), or a regular file an overlay may show twice whose first bytes are
// those of an open input of its length, it is closed again, untouched. Those bytes are read
// through the output's own descriptor, never its name again; a comparison that cannot be made
// counts as the same file. A file that nobody may write is refused, also for root.
#include "file_identity.hpp"

#include "files_io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Closes fd, keeping errno as the failure before it set it.
void close_keeping_errno(int fd) {
    int error = errno;
    close(fd);
    errno = error;
}

// How many bytes from the start of two files of equal length are compared to tell one file seen
// through two layers of an overlay: the first block.
constexpr std::size_t compared_bytes = 4096;

// True when the first bytes of the two descriptors, of files of size bytes, were both read and
// differ: a read that fails or comes short tells nothing, and the files count as one.
bool first_bytes_differ(int a, int b, std::int64_t size) {
    std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(size, compared_bytes));
    char bytes_a[compared_bytes], bytes_b[compared_bytes];
    return pread(a, bytes_a, want, 0) == static_cast<ssize_t>(want) &&
           pread(b, bytes_b, want, 0) == static_cast<ssize_t>(want) &&
           std::memcmp(bytes_a, bytes_b, want) != 0;
}

// True when the descriptor's file lies in an overlay (a container's root file system, for one).
bool in_overlay(int fd) {
    constexpr long overlay_magic = 0x794c7630;
    struct statfs info;
    return fstatfs(fd, &info) == 0 && static_cast<long>(info.f_type) == overlay_magic;
}

// Opens the file the descriptor holds once more, for reading, through the descriptor's own entry
// in /proc: it reaches that file whatever its name has come to name since. -1 when it cannot.
int reopen_for_reading(int fd) {
    return open_file(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_NONBLOCK, 0);
}

// True when the output file open for writing on fd is an open input seen through another layer
// of an overlay. An overlay shows a file of its lower layer under another device than the lower
// layer's own path does, so device and inode cannot tell that the two are one. So when either
// lies in an overlay, two regular files of one length whose first block is equal count as one:
// no output written from an input is that input's copy, and a copy refused only costs a
// refusal, while truncating the lower file would destroy the input under the program. The
// output's bytes are read through its own descriptor: a name looked up again could have come to
// name another file meanwhile. A comparison that cannot be made counts as the same file.
bool is_open_input_seen_again(int fd, const struct stat& info,
                              const std::vector<open_descriptor>& open) {
    if (!S_ISREG(info.st_mode) || info.st_size == 0) return false;
    bool output_in_overlay = in_overlay(fd);
    int reading = -1;
    bool seen = false;
    for (const open_descriptor& file : open) {
        struct stat open_info;
        if (!file.is_input || fstat(file.fd, &open_info) != 0 || !S_ISREG(open_info.st_mode) ||
            open_info.st_size != info.st_size || !(output_in_overlay || in_overlay(file.fd)))
            continue;
        struct stat read_info;
        if (reading < 0) reading = reopen_for_reading(fd);
        if (reading < 0 || fstat(reading, &read_info) != 0 || read_info.st_dev != info.st_dev ||
            read_info.st_ino != info.st_ino ||
            !first_bytes_differ(reading, file.fd, info.st_size)) {
            seen = true;
            break;
        }
    }
    if (reading >= 0) close(reading);
    return seen;
}

// True when the file is one of those open: the same device and inode.
bool is_open_file(const struct stat& info, const std::vector<open_descriptor>& open) {
    for (const open_descriptor& file : open) {
        struct stat open_info;
        if (fstat(file.fd, &open_info) == 0 && open_info.st_dev == info.st_dev &&
            open_info.st_ino == info.st_ino)
            return true;
    }
    return false;
}

} // namespace

bool has_wildcard(std::string_view name) {
    std::size_t slash = name.rfind('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    return last.find_first_of("*?") != std::string_view::npos;
}

bool one_file(const std::string& a, const std::string& b) {
    struct stat info_a, info_b;
    if (stat(a.c_str(), &info_a) != 0 || stat(b.c_str(), &info_b) != 0) return false;
    return info_a.st_dev == info_b.st_dev && info_a.st_ino == info_b.st_ino;
}

int open_for_reading(const std::string& path) {
    int fd = open_file(path.c_str(), O_RDONLY | O_NONBLOCK, 0);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close_keeping_errno(fd);
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// An output is opened without waiting: a FIFO that nobody reads fails at once instead of holding
// the program for good (Ctrl+C does not stop it); writes then wait as usual.
output_open open_for_writing(const std::string& path, const std::vector<open_descriptor>& open,
                             int& fd) {
    struct stat info;
    // Asked by name first, so that a read-only file that is open already is named as such and
    // not as a file that cannot be written.
    if (stat(path.c_str(), &info) == 0 && is_open_file(info, open))
        return output_open::open_already;
    fd = open_file(path.c_str(), O_WRONLY | O_NONBLOCK, 0);
    if (fd < 0) {
        if (errno != ENOENT) return output_open::failed;
        fd = open_file(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK, 0666);
        // A name that exists and yet cannot be opened is a link to a missing file.
        if (fd < 0 && errno == EEXIST) errno = ENOENT;
        if (fd < 0) return output_open::failed;
    }
    if (fstat(fd, &info) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close_keeping_errno(fd);
        return output_open::failed;
    }
    if (is_open_file(info, open) || is_open_input_seen_again(fd, info, open)) {
        close(fd);
        return output_open::open_already;
    }
    if ((info.st_mode & 0222) == 0) {
        close(fd);
        errno = EACCES;
        return output_open::failed;
    }
    if (S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
        close_keeping_errno(fd);
        return output_open::failed;
    }
    return output_open::opened;
}
