// What the fuzz targets share: the error stop made visible, and scratch files.
//
// In the targets the runtime's error stop does not end the process. It closes every channel, as
// the real one does, and throws program_stop with its number, so that a target can check that a
// stop was one the input allows and look at what reached the output file before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct program_stop {
    int number;     // the error number; 0 for the normal end of a program
    int status = 0; // the exit status of a normal end
};

// A file name in this process's scratch folder (made on first use, removed at exit).
std::string scratch_file(std::string_view name);
// Replaces the file's contents with bytes.
void put_file(const std::string& path, std::string_view bytes);
// The whole file; "" when it cannot be read.
std::string get_file(const std::string& path);

// Sends standard output, the screen of the programs, to /dev/null.
void silence_screen();

// Stops the fuzzer with a message and the input kept as a finding.
[[noreturn]] void finding(const char* what);
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) finding(#condition);                                                     \
    } while (0)

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}
