#include "arguments.hpp"

#include "console.hpp"
#include "cp437.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#ifndef PROGRAM_VERSION
#error "the build gives the project's version as PROGRAM_VERSION"
#endif

namespace {

// The answer lines of the command line as given, and how many of them are taken.
std::vector<std::string> argument_lines;
std::size_t lines_taken = 0;

// Writes all of text to the descriptor; false when it cannot.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t put = write(fd, text.data(), text.size());
        if (put > 0)
            text.remove_prefix(static_cast<std::size_t>(put));
        else if (!(put < 0 && errno == EINTR))
            return false;
    }
    return true;
}

// Ends the program after text went to standard output: status 0, or 1 when it could not be
// written (a full disk, a closed output), so that a script never takes a lost help for one.
[[noreturn]] void print_and_end(std::string_view name, std::string_view text) {
    if (write_all(1, text)) std::_Exit(0);
    std::string message = std::string(name) + ": write error: " + std::strerror(errno) + "\n";
    write_all(2, message);
    std::_Exit(1);
}

[[noreturn]] void usage_error(std::string_view name, std::string_view what) {
    std::string message = std::string(name) + ": " + std::string(what) + "\nTry '" +
                          std::string(name) + " --help'.\n";
    write_all(2, message);
    std::_Exit(2);
}

// The answer line an argument gives, made like a line from a pipe: a CR at its end dropped, as
// the one before the line feed of a piped line is (an answer list written with DOS line ends
// gives the same answers), its UTF-8 made code page 437, and cut to 255 bytes.
std::string answer_line_of(std::string_view given) {
    if (!given.empty() && given.back() == '\r') given.remove_suffix(1);
    std::string line = utf8_to_cp437(given);
    if (line.size() > 255) line.resize(255);
    return line;
}

// The answer, among those the lines give, that comes after the first most ones, as input_answer
// would take them; empty when there is none.
std::string answer_past(std::size_t most) {
    std::size_t count = 0;
    for (const std::string& given : argument_lines) {
        std::string text = answer_line_of(given);
        do {
            answer_split split = split_answer(text);
            if (++count > most) return split.answer.empty() ? "''" : "'" + split.answer + "'";
            text = split.pending;
        } while (!text.empty());
    }
    return std::string();
}

} // namespace

void take_arguments(int argc, char** argv, std::string_view name, std::string_view usage,
                    int most_answers) {
    // The options first, all of them before any answer is looked at: the first one decides.
    int options_end = argc;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--") {
            options_end = i;
            break;
        }
        if (argument.empty() || argument[0] != '-') continue;
        if (argument == "--help") print_and_end(name, usage);
        if (argument == "--version")
            print_and_end(name, std::string(name) + " " + PROGRAM_VERSION + "\n");
        usage_error(name, "unknown option '" + std::string(argument) + "'");
    }
    for (int i = 1; i < argc; ++i) {
        if (i == options_end) continue;
        std::string_view argument = argv[i];
        // A line from a pipe ends at its line feed; an argument holding one would be two answers
        // or an answer cut short, either of which may convert another file than the one meant.
        if (argument.find('\n') != std::string_view::npos)
            usage_error(name, "an answer holds a line feed: argument " + std::to_string(i));
        argument_lines.emplace_back(argument);
    }
    // An answer that no question takes would be dropped without a word, and a script that gives
    // two file names would see a success having converted only the first.
    std::string unused = answer_past(static_cast<std::size_t>(most_answers));
    if (!unused.empty()) usage_error(name, "no question is left for the answer " + unused);
}

bool next_argument_line(std::string& line) {
    if (lines_taken == argument_lines.size()) return false;
    line = answer_line_of(argument_lines[lines_taken++]);
    return true;
}
