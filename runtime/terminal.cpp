#include "terminal.hpp"

#include <csignal>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios saved_modes;
volatile sig_atomic_t raw_mode_on = 0;
volatile sig_atomic_t cursor_hidden = 0;

const char show_cursor[] = "\x1b[27m\x1b[?25h";

void on_fatal_signal(int number) {
    terminal_restore();
    // The handler was reset to the default on entry; the signal is blocked until we return,
    // so raising it here ends the program with it the usual way.
    raise(number);
}

} // namespace

// The in-place editor is not there yet: a terminal is read line by line like a pipe.
bool terminal_can_edit() {
    return false;
}
std::string terminal_edit_line(int) {
    return std::string();
}

void terminal_enter_raw() {
    if (raw_mode_on) return;
    termios modes;
    if (tcgetattr(0, &modes) != 0) return;
    saved_modes = modes;
    modes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    modes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    raw_mode_on = 1;
    // Keys typed ahead stay in the input: TCSANOW, not TCSAFLUSH.
    if (tcsetattr(0, TCSANOW, &modes) != 0) raw_mode_on = 0;
}

void terminal_restore() {
    if (cursor_hidden) {
        cursor_hidden = 0;
        if (write(1, show_cursor, sizeof show_cursor - 1) < 0) {
            // the terminal is gone; nothing left to show
        }
    }
    if (raw_mode_on) {
        raw_mode_on = 0;
        tcsetattr(0, TCSANOW, &saved_modes);
    }
}

void terminal_cursor_hidden(bool hidden) {
    cursor_hidden = hidden ? 1 : 0;
}

int terminal_width() {
    winsize size{};
    if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

void terminal_watch_signals() {
    const int fatal[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
    for (int number : fatal) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction handler {};
        handler.sa_handler = on_fatal_signal;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESETHAND;
        sigaction(number, &handler, nullptr);
    }
}
