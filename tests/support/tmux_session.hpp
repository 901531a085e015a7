// A command running in a real terminal emulator: a detached tmux session on a private tmux
// server, for tests that type into a terminal and read what a person would see. The user's
// tmux configuration is never read; the server is killed when the value goes out of scope.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct tmux_session {
    std::string server; // the private server's socket name (tmux -L)
    std::string target; // the session
    std::string folder; // a private folder for the command's exit status
    // Starts command (run by /bin/sh) in the folder, in a pane of width x height cells.
    tmux_session(const std::string& command, int width, int height, const std::string& folder);
    ~tmux_session();
    tmux_session(const tmux_session&) = delete;
    tmux_session& operator=(const tmux_session&) = delete;
};

// Sends keys by tmux names: "Enter", "Escape", "BSpace", "Left", "Home", "IC" (Insert),
// "DC" (Delete), "C-c", or plain characters.
void tmux_send_keys(const tmux_session& session, const std::vector<std::string>& keys);
// Sends text as typed, character for character (UTF-8 letters and escape sequences too).
void tmux_send_text(const tmux_session& session, std::string_view text);
// Sends bytes as the terminal's keyboard would send them, byte for byte, whatever they are
// (UTF-8, bytes that are not UTF-8, control bytes).
void tmux_send_bytes(const tmux_session& session, std::string_view bytes);
// Pastes text into the pane as a terminal pastes it: marked as a paste when the program asked for
// bracketed paste (tmux paste-buffer -p), its line feeds sent as carriage returns.
void tmux_paste(const tmux_session& session, std::string_view text);
// What the pane shows, one line per row, scrolled-off rows first, as UTF-8 without the spaces
// at the end of the rows; with_attributes adds the escape sequences of colours and reverse video
// and keeps the spaces.
std::string tmux_capture(const tmux_session& session, bool with_attributes = false);
// A capture's rows, one string each, as tmux_capture gives them.
std::vector<std::string> tmux_rows(const std::string& capture);
// The value of a tmux format for the pane, such as "#{cursor_x}" or "#{cursor_flag}".
std::string tmux_query(const tmux_session& session, const std::string& format);
// Waits until the pane shows text; false when it has not after timeout_seconds.
bool tmux_wait_for_text(const tmux_session& session, std::string_view text,
                        double timeout_seconds = 60);
// Waits until the pane shows text at least times times (a prompt drawn again after fg, say);
// false when it has not after timeout_seconds.
bool tmux_wait_for_repeats(const tmux_session& session, std::string_view text, int times,
                           double timeout_seconds = 60);
// Waits until the last row that holds anything is exactly row (the shell's prompt after a run
// whose messages wrapped); false when it is not after timeout_seconds.
bool tmux_wait_for_last_row(const tmux_session& session, std::string_view row,
                            double timeout_seconds = 60);
// Waits until the first rows of the pane, scrolled-off rows first, are exactly these: a test
// reads the rows it checks only once the last of them is there, since what comes after a row
// (the shell's words after a program's) may still be on its way; false when they are not after
// timeout_seconds.
bool tmux_wait_for_first_rows(const tmux_session& session, const std::vector<std::string>& rows,
                              double timeout_seconds = 60);
// Expects the first rows of the pane to be these, read once the last of them is there.
void tmux_expect_first_rows(const tmux_session& session, const std::vector<std::string>& expected);
// Waits until the command has ended and gives its exit status, 128 + the number of the signal
// that ended it, or -1 when it still runs after timeout_seconds.
int tmux_wait_for_end(const tmux_session& session, double timeout_seconds = 60);
// Makes the pane width x height cells, as a person resizing the terminal does.
void tmux_resize(const tmux_session& session, int width, int height);
// Sends every byte the programs in the pane write from now on to the end of the file at path,
// before the terminal acts on them.
void tmux_pipe_output(const tmux_session& session, const std::string& path);
// The process id of the program the pane runs at its bottom: the pane's process, then its child,
// that one's child and so on while there is one; -1 when there is none.
int tmux_pane_program(const tmux_session& session);
// Ends the session, its command and the server now.
void tmux_kill(const tmux_session& session);
