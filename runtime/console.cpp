// The console dialogue.
//
// An answer is the text left from the last line if any, else the next answer line given as an
// argument, else a newly typed line, split at its first separating comma (answer_split.hpp). A
// line from standard input that is no terminal holding answers for no question left is a usage
// error, exit status 2, as an argument is. For a question that asks for a file name, Tab
// completes the name typed at the end of the line at a terminal; from standard input that is
// no terminal, an empty name (an empty line, spaces alone, or the end of the input) is a usage
// error: "no file name given".
#include "console.hpp"

#include "answer_split.hpp"
#include "channels.hpp"
#include "channels_internal.hpp"
#include "cp437.hpp"
#include "files_io.hpp"
#include "given_answers.hpp"
#include "runtime_error.hpp"
#include "screen.hpp"
#include "strings.hpp"
#include "terminal_edit.hpp"
#include "terminal_lines.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// What was left of the last typed line after its separating comma.
std::string pending_answer_text;

// The most bytes of one piped line that are kept: far more than any answer that fits (255
// characters of code page 437 take at most 765 bytes of UTF-8), so a longer line is refused
// without holding an endless one.
constexpr std::size_t longest_piped_line = 65536;

// How many answers input_answer and input_file_answer have given.
std::size_t answers_given = 0;

// One answer line from standard input when it is not a terminal: up to LF, without a CR before
// it, made code page 437 by the rule of every given answer line. Standard input is read one byte
// at a time so that nothing after the line is taken from a pipe or file that the caller shares
// with others. Its end gives an empty line; a failing read stops the program, for an answer it
// could not read is no empty answer.
std::string read_answer_line() {
    std::string raw;
    bool more = false;
    for (;;) {
        char byte;
        int got = read_input_byte(byte);
        if (got < 0)
            runtime_error(-13, std::string("reading standard input: ") + std::strerror(errno));
        if (got == 0 || byte == '\n') break;
        if (raw.size() == longest_piped_line) {
            more = true;
            break;
        }
        raw += byte;
    }
    if (!more && !raw.empty() && raw.back() == '\r') raw.pop_back();
    return given_answer_line(raw, more);
}

// Shows a line given from outside the keyboard after its prompt, as the terminal would show it
// typed: each byte a character, then CR LF.
void echo_given_line(std::string_view line) {
    screen_name(line);
    screen_text("\r\n");
}

void put(print_target target, std::string_view bytes) {
    if (target.is_screen)
        screen_text(bytes);
    else
        write_channel(target.channel, bytes);
}

} // namespace

void print_text(print_target target, std::string_view text) {
    put(target, text);
}

void print_line(print_target target, std::string_view text) {
    put(target, text);
    put(target, "\r\n");
}

void print_char(print_target target, int byte) {
    char one = static_cast<char>(byte & 0xFF);
    put(target, std::string_view(&one, 1));
}

namespace {

// The next answer, from the text left over, an argument, a line typed anew or a line from
// standard input when that is no terminal; file_name lets Tab complete names while the line is
// typed. Nothing given is dropped: a line from standard input that holds answers for questions
// not asked is refused, as arguments are, and so is an empty file name from it: without a
// terminal there is nobody who chose to quit.
std::string next_answer(bool file_name) {
    std::string line;
    bool piped = false;
    if (!pending_answer_text.empty()) {
        line = pending_answer_text;
    } else if (next_argument_line(line)) {
        // Shown after its prompt as a line from a pipe is.
        echo_given_line(line);
    } else if (!isatty(0)) {
        screen_flush();
        line = read_answer_line();
        piped = true;
    } else {
        line = edit_line(255, file_name);
    }
    answer_split split = split_answer(line);
    if (piped) {
        refuse_answers_past(line, answers_given);
        if (file_name && trim_spaces(split.answer).empty()) usage_error("no file name given");
        echo_given_line(line);
    }
    ++answers_given;
    pending_answer_text = split.pending;
    return split.answer;
}

} // namespace

std::string input_answer() {
    return next_answer(false);
}

std::string input_file_answer() {
    return next_answer(true);
}

std::string edit_line(int max_length, bool complete_names) {
    std::size_t limit = static_cast<std::size_t>(std::clamp(max_length, 0, 255));
    if (terminal_can_edit()) return terminal_edit_line(static_cast<int>(limit), complete_names);
    if (terminal_reads_lines()) return terminal_read_line(static_cast<int>(limit));
    screen_flush();
    std::string line = read_answer_line();
    echo_given_line(line);
    return line;
}

void print_name_line(std::string_view name) {
    screen_name(name);
    screen_text("\r\n");
}
