// Keys read from a terminal in raw mode: escape sequences of xterm-compatible terminals and of
// the Linux console, and typed text as code page 437 bytes.
#pragma once

#include <string_view>
#include <vector>

// A key: a code page 437 byte (0 to 255) for a typed character, or one of these.
enum terminal_key {
    key_enter = 256,
    key_backspace,
    key_delete,
    key_left,
    key_right,
    key_home,
    key_end,
    key_escape,
    key_insert,
    key_tab,
    key_end_of_input, // Ctrl+D
    key_quit,         // Ctrl+\, which the terminal makes SIGQUIT when it is not raw
    key_paste_begin,  // bracketed paste: the text after it was pasted, not typed
    key_paste_end,
    key_lacking,    // a character code page 437 lacks
    key_ignored,    // a control key, an unknown sequence
    key_input_gone, // the terminal hung up
    key_resumed,    // the program went on after a stop: the line must be drawn anew
    key_resized,    // the terminal's size changed: the line must be drawn anew
};

// Waits for the next key on standard input and returns it. A terminal that fails to be read
// (EIO for a job in the background of a shell that is gone) stops the program with error -13,
// "reading the terminal: " and why: that is no answer; one that hung up gives key_input_gone.
int read_key();

// A key read from text, and the bytes of the text it was read from (empty for the second and
// later bytes that one run of bytes that are not UTF-8 gives).
struct text_key {
    int key;
    std::string_view bytes;
};
// The keys that text makes when read as read_key reads a terminal, for a line that the
// terminal's own line editing has collected: the escape sequences in it are keys too, and a
// sequence cut off at the end is dropped. Nothing is read from standard input.
std::vector<text_key> keys_in_text(std::string_view text);
