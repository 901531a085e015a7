#include "fuzz_stop.hpp"

#include "channels.hpp"
#include "runtime_error.hpp"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

// The runtime's runtime_error.cpp is left out of the fuzz build and these stand in for it: a stop
// closes every channel, as the real one does, and throws instead of ending the process. The seam
// is the file, so it cannot slip away unseen: a stop renamed, given another signature or added in
// runtime_error.cpp leaves the runtime's calls without a definition, and one moved to another
// file is defined twice; the link fails either way.
void runtime_error(int number) {
    // A failure to write while closing stops again from inside close_all, with its own number,
    // as in the real stop.
    close_all();
    throw program_stop{number};
}

void runtime_error(int number, std::string_view) {
    runtime_error(number);
}

void end_program(int status) {
    close_all();
    throw program_stop{0, status};
}

// The lines a program writes on standard error besides a stop (refusals, warnings) say nothing
// a target checks.
void print_cause_line(std::string_view) {}
void print_warning_line(std::string_view, std::int64_t, std::string_view) {}

namespace {

std::string scratch_folder;

int remove_entry(const char* path, const struct stat*, int, FTW*) {
    return remove(path);
}

void remove_scratch_folder() {
    if (!scratch_folder.empty())
        nftw(scratch_folder.c_str(), remove_entry, 8, FTW_DEPTH | FTW_PHYS);
}

} // namespace

std::string scratch_file(std::string_view name) {
    if (scratch_folder.empty()) {
        // Memory-backed when there is one: the targets write a file per input.
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/fuzz_XXXXXX";
        if (!mkdtemp(pattern.data())) finding("no scratch folder");
        scratch_folder = pattern;
        std::atexit(remove_scratch_folder);
    }
    return scratch_folder + "/" + std::string(name);
}

void put_file(const std::string& path, std::string_view bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) finding("cannot write a scratch file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) finding("cannot write a scratch file");
        done += static_cast<std::size_t>(put);
    }
    close(fd);
}

std::string get_file(const std::string& path) {
    std::string bytes;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char block[65536];
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) bytes.append(block, static_cast<size_t>(got));
    close(fd);
    return bytes;
}

void silence_screen() {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
}

void finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}
