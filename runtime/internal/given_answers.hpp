// The answers that come from outside the keyboard, for the console: the answer lines of the
// command line that take_arguments kept, and the rules that every such line (an argument, a line
// from a pipe, a line a dumb terminal collected) follows: it keeps every character it holds, and
// no answer in it is dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Takes the next answer line given as an argument into line, made code page 437 as
// given_answer_line makes it. False when none is left.
bool next_argument_line(std::string& line);
// The answer line that a line given from outside the keyboard makes (an argument, or a line from
// a pipe without its line end): its UTF-8 made code page 437, one character for one byte. A line
// that is not UTF-8, holds a character code page 437 lacks, a control character, or one that would
// become CR or LF, or that is longer than longest characters, ends the program with a usage error
// (exit status 2) that shows it: no answer is ever cut or changed into another name. cut says
// that more of the line followed what is given (a line too long to be kept whole).
std::string given_answer_line(std::string_view given, bool cut = false, std::size_t longest = 255);
// Ends the program with a usage error when line, read after answers_before answers were taken,
// holds answers that no question is left for (take_arguments was told how many there are).
void refuse_answers_past(std::string_view line, std::size_t answers_before);
// Ends the program with the words, UTF-8 fit to show, on standard error, and the hint at --help;
// exit status 2. A screen line begun (a prompt waiting for a piped answer) is ended first, so the
// message stands on a line of its own.
[[noreturn]] void usage_error(std::string_view words);
