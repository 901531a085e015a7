// The line editor on a terminal, drawn in place after the prompt.
#pragma once

#include <string>

// True when the line editor can work: standard input and standard output are a terminal that
// is not dumb (terminal.hpp).
bool terminal_can_edit();
// Edits one line of at most max_length bytes in place after the prompt; the terminal is in raw
// mode only while it runs. With complete_names, Tab at the end of the line completes the file
// name typed there; else Tab is ignored like other control keys.
std::string terminal_edit_line(int max_length, bool complete_names);
