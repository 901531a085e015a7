// Lines typed at a dumb terminal: one that takes no escape sequences, so that the line editor
// cannot draw on it. The terminal's own line editing and echo are used instead.
#pragma once

#include <string>

// True when standard input and standard output are a terminal that is dumb (terminal.hpp).
bool terminal_reads_lines();
// Reads one line in the terminal's own cooked mode, which shows it as it is typed, and gives
// it as the line editor would have: typed text made code page 437, characters the code page
// lacks, control keys and editing keys left out, at most max_length bytes. Nothing is written
// on the way; the end of the input gives an empty line, as a hung-up terminal does in the
// editor.
std::string terminal_read_line(int max_length);
