// The answers that come from outside the keyboard: the command line, with the options --help
// and --version and the other arguments as answer lines taken before standard input, and the
// rule that every such line (an argument, or a line from a pipe) keeps every character it holds.
#pragma once

#include <string>
#include <string_view>

// Looks at the arguments before the program does anything else. "--help" prints usage and
// "--version" prints the name and version, both on standard output with exit status 0; any other
// argument beginning with "-" before a "--" ends the program with a usage error, exit status 2.
// The first option decides. Every other argument is kept as one answer line, checked as
// given_answer_line checks it; an empty file name, and answers beyond most_answers (after the
// commas have split them), which no question would take, are usage errors too. name is the
// program's name in the messages, usage the text of --help. Kept out of line: the whole
// conversion is compiled into main, and this code inlined there made the compiler give up
// inlining in the whole-number line path (18 % more instructions per line).
[[gnu::noinline]] void take_arguments(int argc, char** argv, std::string_view name,
                                      std::string_view usage, int most_answers);
// Takes the next answer line given as an argument into line, made code page 437 as
// given_answer_line makes it. False when none is left.
bool next_argument_line(std::string& line);
// The answer line that a line given from outside the keyboard makes (an argument, or a line from
// a pipe without its line end): its UTF-8 made code page 437, bytes that are not UTF-8 taken as
// they are. A line that holds a character code page 437 lacks, or one that would become CR or LF,
// or that is longer than 255 bytes, ends the program with a usage error (exit status 2) that
// shows it: no answer is ever cut or changed into another name. cut says that more of the line
// followed what is given (a piped line too long to be kept whole).
std::string given_answer_line(std::string_view given, bool cut = false);
