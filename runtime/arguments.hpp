// The command line: the options --help and --version, and the other arguments as answer lines
// taken before standard input.
#pragma once

#include <string>
#include <string_view>

// Looks at the arguments before the program does anything else. "--help" prints usage and
// "--version" prints the name and version, both on standard output with exit status 0; any other
// argument beginning with "-" before a "--" ends the program with a usage error, exit status 2.
// The first option decides. Every other argument is kept as one answer line; answers beyond
// most_answers (after the commas have split them), which no question would take, are a usage
// error too. name is the program's name in the messages, usage the text of --help. Kept out of
// line: the whole conversion is compiled into main, and this code inlined there made the compiler
// give up inlining in the whole-number line path (18 % more instructions per line).
[[gnu::noinline]] void take_arguments(int argc, char** argv, std::string_view name,
                                      std::string_view usage, int most_answers);
// Takes the next answer line given as an argument into line, made like a line from a pipe: its
// UTF-8 becomes code page 437 and it is cut to 255 bytes. False when none is left.
bool next_argument_line(std::string& line);
