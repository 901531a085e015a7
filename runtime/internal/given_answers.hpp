// The answers that come from outside the keyboard, for the console: the answer lines of the
// command line that take_arguments kept, and the rule that every such line (an argument, or a
// line from a pipe) keeps every character it holds.
#pragma once

#include <string>
#include <string_view>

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
