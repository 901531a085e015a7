// The terminal behind standard input and output: raw mode for the line editor, putting the
// terminal back as it was on every way out, and the signals that tell the editor to draw anew.
#pragma once

// Puts the terminal into raw mode: no echo, no line editing, no signals from keys, no flow
// control, CR and LF kept apart.
void terminal_enter_raw();
// Puts the terminal back as it was before raw mode, and shows the cursor if the editor hid it.
// Does nothing when the terminal is not changed, and leaves a terminal that another job has in
// the foreground as that job set it; safe inside a signal handler.
void terminal_restore();
// Marks the cursor as hidden by the editor, so that terminal_restore shows it again.
void terminal_cursor_hidden(bool hidden);
// The width of the terminal on standard output in columns; 80 when it is not known.
int terminal_width();
// True when the terminal on standard output takes no escape sequences: TERM is unset, empty,
// "dumb" or "unknown", or the terminal cannot be asked for its size.
bool terminal_is_dumb();
// True when the terminal on standard input has hung up: a read that fails on it then (EIO while
// a pseudo-terminal's other side closes) is its end, not a failure.
bool terminal_hung_up();
// Marks the terminal's bracketed paste as turned on by the editor, or off again, so that
// terminal_restore turns it off and a continue after a stop turns it on again.
void terminal_paste_marked(bool on);

// What a wait for input on standard input ended with.
enum class input_wait {
    ready,     // a byte can be read, or reading will tell why not
    timed_out, // nothing came in time
    resumed,   // the program went on after a stop: the modes are set again, the line must be
               // drawn anew
    resized,   // the terminal's size changed
};
// Waits up to wait_ms milliseconds (-1: as long as it takes) until standard input can be read.
// With watch_events, a continue after a stop in raw mode or a change of the terminal's size
// ends the wait at once, also one that came since the last wait; each is reported once.
input_wait terminal_wait_for_input(int wait_ms, bool watch_events);

// Installs handlers of every signal whose default ends the program (the real-time ones too):
// they restore the terminal and then let the program die of the signal as usual. The stop
// signals (TSTP, TTIN, TTOU) restore it before the stop and take it again after; a change of
// size is noted for the editor. Signals that are ignored or taken by someone else are left
// alone. While the terminal is still the program's, each handler first takes the passing line
// (below) off the screen.
void terminal_watch_signals();
// Marks that a passing line, one drawn below the output for a while (the progress line), stands
// on the screen from the start of its row, or no longer does.
void terminal_mark_passing_line(bool shown);
// True while a passing line is marked as standing on the screen.
bool terminal_passing_line_marked();
