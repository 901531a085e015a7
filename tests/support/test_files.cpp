/*
 * Gives tests a temporary folder that removes itself, whole-file reading and writing, printable
 * forms of bytes and a clock for deadlines. Failures to make, read or write a file are reported to
 * the running test through ADD_FAILURE, which lets the test go on. in_fresh_folder moves the whole
 * process into its folder for a test and back afterwards.
 */
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

void in_fresh_folder::SetUp() {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous = here;
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
}

void in_fresh_folder::TearDown() {
    ASSERT_EQ(chdir(previous.c_str()), 0);
}

temp_dir::temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/t2b-test-XXXXXX";
    // mkdtemp replaces the six X in place, so path is taken from pattern only after the call.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    path = pattern;
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    // Files made read-only by a test must not stop the clean-up.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string temp_dir::file(std::string_view name) const {
    return path + "/" + std::string(name);
}

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return std::string();
    }
    std::ostringstream all;
    // An empty file puts nothing into the stream and sets its fail bit, but str() still gives the
    // right empty text.
    all << in.rdbuf();
    return all.str();
}

bool path_exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // gone.
    return lstat(path.c_str(), &info) == 0;
}

std::string visible_bytes(std::string_view bytes) {
    std::string out;
    // As a signed char, a byte from 0x80 up would be negative and print as more than two hex
    // digits.
    for (unsigned char b : bytes) {
        if (b == '\r') {
            out += "\\r";
        } else if (b == '\n') {
            // The real line break after the visible one keeps the output in lines, so that a
            // failed comparison can be read line by line.
            out += "\\n\n";
        } else if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

std::string hex_text(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", b);
        out += digits;
    }
    return out;
}

double now_seconds() {
    timespec t;
    // The monotonic clock does not jump when the system time is set, so differences of two calls
    // are fit for deadlines; a single value is no time of day.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
