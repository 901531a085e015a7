// The terminal behind standard input and output: raw mode for the line editor, and putting the
// terminal back as it was on every way out.
#pragma once

// Puts the terminal into raw mode: no echo, no line editing, no signals from keys, no flow
// control, CR and LF kept apart.
void terminal_enter_raw();
// Puts the terminal back as it was before raw mode, and shows the cursor if the editor hid it.
// Does nothing when the terminal is not changed; safe inside a signal handler.
void terminal_restore();
// Marks the cursor as hidden by the editor, so that terminal_restore shows it again.
void terminal_cursor_hidden(bool hidden);
// The width of the terminal on standard output in columns; 80 when it is not known.
int terminal_width();
// True once after the program went on from a stop while the terminal was in raw mode: the
// modes are set again by then, and what the terminal shows must be drawn anew.
bool terminal_take_resume();
// Installs handlers of every signal whose default ends the program (the real-time ones too):
// they restore the terminal and then let the program die of the signal as usual. Signals that
// are ignored or taken by someone else are left alone.
void terminal_watch_signals();
