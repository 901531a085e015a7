// The command line. "--help" prints the usage and "--version" the name and version, both on
// standard output with exit status 0; any other argument beginning with "-" before a "--" ends
// the program with a usage error, exit status 2. The first option decides. Every other argument
// is kept as one answer line, checked as given_answer_line checks it; an empty file name, and
// answers beyond most_answers (after the commas have split them), which no question would take,
// are usage errors too, and the lines read later from a pipe are held to the same count.
#include "arguments.hpp"

#include "answer_split.hpp"
#include "cp437.hpp"
#include "given_answers.hpp"
#include "screen.hpp"
#include "strings.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#if !defined(PROGRAM_VERSION) || !defined(PROGRAM_BUG_REPORTS)
#error "the build gives the project's version and where bugs are reported"
#endif

namespace {

// The program's name in usage errors.
std::string program = "program";

// The answer lines of the command line, made code page 437, and how many of them are taken.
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
[[noreturn]] void print_and_end(std::string_view text) {
    if (write_all(1, text)) std::_Exit(0);
    std::string message = program + ": write error: " + std::strerror(errno) + "\n";
    write_all(2, message);
    std::_Exit(1);
}

// What --version prints, as GNU programs print it: the program and its package, the version,
// the copyright, the licence and the warranty there is not.
std::string version_text() {
    return program + " (tri2brush-tools) " + PROGRAM_VERSION +
           "\nCopyright (C) 2026 The tri2brush tools authors\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// A given text in quotes, fit to show; a long one is shown by its first characters.
std::string quoted(std::string_view given) {
    constexpr std::size_t shown = 64; // characters
    std::size_t end = 0, characters = 0;
    while (end < given.size() && characters < shown) {
        ++characters;
        ++end;
        while (end < given.size() && is_utf8_continuation(static_cast<unsigned char>(given[end])))
            ++end;
    }
    std::string_view part = given.substr(0, end);
    return "'" + given_text_utf8(part) + (part.size() < given.size() ? "...'" : "'");
}

// The answer, among those the lines give, that comes after the first most ones, as input_answer
// would take them, in code page 437; false when there is none.
bool answer_past(const std::vector<std::string>& lines, std::size_t most, std::string& answer) {
    std::size_t count = 0;
    for (const std::string& line : lines) {
        std::string text = line;
        do {
            answer_split split = split_answer(text);
            if (++count > most) {
                answer = split.answer;
                return true;
            }
            text = split.pending;
        } while (!text.empty());
    }
    return false;
}

// Ends the program with a usage error when the lines hold more than most answers: no question
// would take the others, and a script that gives two names would see a success having converted
// only the first.
void refuse_unasked(const std::vector<std::string>& lines, std::size_t most) {
    std::string unused;
    if (answer_past(lines, most, unused))
        usage_error("no question is left for the answer '" + cp437_line_utf8(unused) + "'");
}

// A byte as two hex digits after "0x".
std::string hex_byte(char byte) {
    const char* digits = "0123456789ABCDEF";
    auto b = static_cast<unsigned char>(byte);
    return std::string("0x") + digits[b >> 4] + digits[b & 0xF];
}

// The words of a usage error that names a given answer that does not fit one to one, or "".
std::string misfit_words(std::string_view given, const answer_check& check) {
    std::string answer = "the answer " + quoted(given);
    switch (check.fit) {
    case answer_fit::fits: return std::string();
    case answer_fit::lacking:
        return answer + " holds a character that code page 437 lacks: " + quoted(check.misfit);
    case answer_fit::line_break:
        // A line break typed as such, or a character whose byte is one (the note, the ring).
        if (check.misfit == "\r" || check.misfit == "\n") return answer + " holds a line break";
        return answer +
               " holds a character that would become a line break: " + quoted(check.misfit);
    case answer_fit::control:
        // Its byte is spelled as the picture in a name: the raw byte would name another file.
        return answer + " holds a control character: " + hex_byte(check.misfit[0]);
    case answer_fit::not_utf8:
        return answer + " holds a byte that is not UTF-8: " + hex_byte(check.misfit[0]);
    }
    return std::string();
}

// The most answers the questions take, as take_arguments was told; no limit before.
std::size_t most_answers_taken = static_cast<std::size_t>(-1);

} // namespace

void usage_error(std::string_view words) {
    if (screen_column() > 0) screen_text("\r\n");
    screen_flush();
    std::string message = program + ": " + std::string(words) + "\nTry '" + program + " --help'.\n";
    write_all(2, message);
    std::_Exit(2);
}

std::string given_answer_line(std::string_view given, bool cut, std::size_t longest) {
    answer_check check = check_answer_text(given);
    if (check.fit != answer_fit::fits) usage_error(misfit_words(given, check));
    if (check.length > longest || cut)
        usage_error("the answer " + quoted(given) + " has " + (cut ? "more than " : "") +
                    std::to_string(check.length) + " characters; an answer has at most " +
                    std::to_string(longest));
    return utf8_to_cp437(given);
}

void refuse_answers_past(std::string_view line, std::size_t answers_before) {
    std::size_t left =
        answers_before < most_answers_taken ? most_answers_taken - answers_before : 0;
    refuse_unasked({std::string(line)}, left);
}

void take_arguments(int argc, char** argv, std::string_view name, std::string_view usage,
                    int most_answers) {
    program = name;
    most_answers_taken = static_cast<std::size_t>(most_answers);
    // The options first, all of them before any answer is looked at: the first one decides.
    int options_end = argc;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--") {
            options_end = i;
            break;
        }
        if (argument.empty() || argument[0] != '-') continue;
        if (argument == "--help")
            print_and_end(std::string(usage) + "Report bugs to: " + PROGRAM_BUG_REPORTS + "\n");
        if (argument == "--version") print_and_end(version_text());
        usage_error("unknown option " + quoted(argument));
    }
    for (int i = 1; i < argc; ++i) {
        if (i == options_end) continue;
        std::string_view argument = argv[i];
        // A CR at the end is dropped, as the one before the line feed of a piped line is (an
        // answer list written with DOS line ends gives the same answers).
        if (!argument.empty() && argument.back() == '\r') argument.remove_suffix(1);
        argument_lines.push_back(given_answer_line(argument));
    }
    // An unset variable in a script gives an empty name, which would quit as if the user had
    // chosen to, with the status of a success.
    if (!argument_lines.empty() && trim_spaces(split_answer(argument_lines[0]).answer).empty())
        usage_error("the file name is empty");
    // An answer that no question takes would be dropped without a word.
    refuse_unasked(argument_lines, most_answers_taken);
}

bool next_argument_line(std::string& line) {
    if (lines_taken == argument_lines.size()) return false;
    line = argument_lines[lines_taken++];
    return true;
}
