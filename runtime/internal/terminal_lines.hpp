// Lines typed at a dumb terminal: one that takes no escape sequences, so that the line editor
// cannot draw on it. The terminal's own line editing and echo are used instead.
#pragma once

#include <string>

// True when standard input and standard output are a terminal that is dumb (terminal.hpp).
bool terminal_reads_lines();
// Reads one line in the terminal's own cooked mode, which shows it as it is typed, and gives its
// characters as a line from a pipe gives them: made code page 437 one to one, control keys and
// editing keys left out; a line that is not UTF-8, holds a character the code page lacks or
// more than max_length characters is a usage error (given_answers.hpp). Nothing is written on the
// way; the end of the input gives an empty line, as a hung-up terminal does in the editor, and
// a terminal that fails to be read stops the program with error -13.
std::string terminal_read_line(int max_length);
