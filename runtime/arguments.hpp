// The command line: the options --help and --version, and the other arguments as answer lines
// taken before standard input (given_answers.hpp hands them to the console).
#pragma once

#include <string_view>

// Takes the command line before anything else: --help and --version print and end with 0, any
// other "-" argument before "--" is a usage error (exit 2); every other argument is an answer
// line, checked as given_answers.hpp says, and at most most_answers of them after the commas
// split them. name is the program's name in messages, usage the text of --help. Kept out of line,
// as the conversion is compiled into main and this code there made the line paths dearer.
[[gnu::noinline]] void take_arguments(int argc, char** argv, std::string_view name,
                                      std::string_view usage, int most_answers);
