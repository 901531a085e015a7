// The command line: the options --help and --version, and the other arguments as answer lines
// taken before standard input (given_answers.hpp hands them to the console).
#pragma once

#include <string_view>

// Looks at the arguments before the program does anything else. "--help" prints usage and
// "--version" prints the name and version, both on standard output with exit status 0; any other
// argument beginning with "-" before a "--" ends the program with a usage error, exit status 2.
// The first option decides. Every other argument is kept as one answer line, checked as
// given_answer_line (given_answers.hpp) checks it; an empty file name, and answers beyond
// most_answers (after the commas have split them), which no question would take, are usage
// errors too, and the lines read later from a pipe are held to the same count. name is the
// program's name in the messages, usage the text of --help. Kept out of line: the whole conversion
// is compiled into main, and this code inlined there made the compiler give up inlining in the
// whole-number line path (18 % more instructions per line).
[[gnu::noinline]] void take_arguments(int argc, char** argv, std::string_view name,
                                      std::string_view usage, int most_answers);
