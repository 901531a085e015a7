// The console dialogue: printing to the screen or a channel, and the answers typed or given.
#pragma once

#include <string>
#include <string_view>

// Where a print goes: the screen, or a file channel from 0 to 99.
struct print_target {
    bool is_screen;
    int channel;
};
inline constexpr print_target screen{true, 0};
constexpr print_target to_channel(int channel) {
    return {false, channel};
}

// Writes the bytes of text; no line break.
void print_text(print_target target, std::string_view text);
// Writes the bytes of text, then CR LF.
void print_line(print_target target, std::string_view text);
// Writes the one byte (0 to 255); 0 writes a NUL byte.
void print_char(print_target target, int byte);

// The next answer: the text left from the last line if any, else the next answer line given as an
// argument, else a newly typed line; split at its first separating comma (answer_split.hpp).
std::string input_answer();
// The same for a question that asks for a file name: at a terminal, Tab completes the name
// typed at the end of the line.
std::string input_file_answer();
// Lets the user type one line of at most max_length bytes and returns it; with complete_names,
// Tab completes a file name at a terminal.
std::string edit_line(int max_length, bool complete_names);
