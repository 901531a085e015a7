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
// Writes a file name on the screen, then CR LF, each of its bytes shown as a character: a
// control byte as its picture, so that a name holding • (the bell) or ◘ neither rings nor moves
// the cursor.
void print_name_line(std::string_view name);

// The next answer: what the last line left, else the next argument, else a line typed or piped,
// split at its first separating comma; a piped line with answers for no question is refused.
std::string input_answer();
// The same for a file name: Tab completes it at a terminal; an empty one piped is refused.
std::string input_file_answer();
// Lets the user type one line of at most max_length bytes and returns it; with complete_names,
// Tab completes a file name at a terminal.
std::string edit_line(int max_length, bool complete_names);
