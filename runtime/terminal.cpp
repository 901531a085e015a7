#include "terminal.hpp"

#include "terminal_sequences.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios saved_modes;
termios raw_modes;
volatile sig_atomic_t raw_mode_on = 0;
volatile sig_atomic_t cursor_hidden = 0;
volatile sig_atomic_t paste_marked = 0;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t resized = 0;
// A line drawn below the output for a while (the progress line) stands on the screen: the
// handlers take it off before they let the shell have the terminal.
volatile sig_atomic_t passing_line_shown = 0;

// The signals whose handlers end a wait for a key. They are held back while the flags are looked
// at, so that one coming just before the wait still ends it.
const int waking_signals[] = {SIGWINCH, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU};

void write_quietly(std::string_view bytes) {
    if (write(1, bytes.data(), bytes.size()) < 0) {
        // the terminal is gone; nothing left to show
    }
}

// Takes the passing line off the screen with a single write; safe inside a signal handler.
void erase_passing_line() {
    if (!passing_line_shown) return;
    passing_line_shown = 0;
    write_quietly(erase_passing_line_text);
}

// True unless another job has the terminal in the foreground: the shell that took it back, or
// a job it started since. A terminal that is not the program's own counts as its.
bool terminal_is_ours() {
    pid_t group = tcgetpgrp(0);
    return group == -1 || group == getpgrp();
}

// Takes the signal with handler when nobody else does: not when it is ignored (as nohup does)
// or already handled (as a sanitizer does).
void take_signal(int number, void (*handler)(int), int flags) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO))
        return;
    struct sigaction taken {};
    taken.sa_handler = handler;
    sigemptyset(&taken.sa_mask);
    taken.sa_flags = flags;
    sigaction(number, &taken, nullptr);
}

// Back from a stop while editing: the shell may have set its own modes meanwhile. A job sent
// on in the background is stopped again by the terminal here (SIGTTOU), before it draws.
void take_terminal_again() {
    if (!raw_mode_on) return;
    tcsetattr(0, TCSANOW, &raw_modes);
    if (cursor_hidden) write_quietly(hide_cursor);
    if (paste_marked) write_quietly(bracketed_paste_on);
    resumed = 1;
}

// TSTP from a key or kill, TTIN and TTOU when the terminal stops a job that reaches for it.
void on_stop_signal(int number) {
    int saved_errno = errno;
    bool was_raw = raw_mode_on, was_hidden = cursor_hidden, was_pasting = paste_marked;
    // The shell writes on the terminal while the program is stopped; the line is drawn anew
    // where the cursor stands when it goes on.
    if (terminal_is_ours()) erase_passing_line();
    terminal_restore();
    // Stop as the default does; the program goes on here when it is continued.
    signal(number, SIG_DFL);
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, number);
    sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
    raise(number);
    sigprocmask(SIG_BLOCK, &stop_only, nullptr);
    take_signal(number, on_stop_signal, SA_RESTART);
    raw_mode_on = was_raw;
    cursor_hidden = was_hidden;
    paste_marked = was_pasting;
    take_terminal_again();
    errno = saved_errno;
}

void on_continue_signal(int) {
    int saved_errno = errno;
    take_terminal_again();
    errno = saved_errno;
}

void on_resize_signal(int) {
    resized = 1;
}

void on_fatal_signal(int number) {
    if (terminal_is_ours()) erase_passing_line();
    terminal_restore();
    // The handler was reset to the default on entry; the signal is blocked until we return,
    // so raising it here ends the program with it the usual way.
    raise(number);
}

// The event that ends a wait, taken once; ready when there is none.
input_wait take_event() {
    if (resumed) {
        resumed = 0;
        return input_wait::resumed;
    }
    if (resized) {
        resized = 0;
        return input_wait::resized;
    }
    return input_wait::ready;
}

} // namespace

void terminal_enter_raw() {
    if (raw_mode_on) return;
    termios modes;
    if (tcgetattr(0, &modes) != 0) return;
    saved_modes = modes;
    modes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    modes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    raw_modes = modes;
    raw_mode_on = 1;
    // A change of size before now is no news: the editor measures the width as it begins.
    resized = 0;
    // Keys typed ahead stay in the input: TCSANOW, not TCSAFLUSH. A program started in the
    // background is stopped here by the terminal (SIGTTOU) and goes on once it has the terminal.
    int set;
    do {
        set = tcsetattr(0, TCSANOW, &modes);
    } while (set != 0 && errno == EINTR);
    if (set != 0) raw_mode_on = 0;
}

void terminal_restore() {
    // In the background the terminal is the shell's, with the shell's modes: it is left alone.
    bool ours = terminal_is_ours();
    if (paste_marked) {
        paste_marked = 0;
        if (ours) write_quietly(bracketed_paste_off);
    }
    if (cursor_hidden) {
        cursor_hidden = 0;
        if (ours) {
            write_quietly(normal_video);
            write_quietly(show_cursor);
        }
    }
    if (raw_mode_on) {
        raw_mode_on = 0;
        if (ours) tcsetattr(0, TCSANOW, &saved_modes);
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

bool terminal_is_dumb() {
    const char* name = std::getenv("TERM");
    if (name == nullptr || *name == 0 || std::strcmp(name, "dumb") == 0 ||
        std::strcmp(name, "unknown") == 0)
        return true;
    // A size of 0 columns is only unknown (a serial line nobody set), and is taken as 80; a
    // terminal that cannot answer at all is no terminal the editor can draw on.
    winsize size{};
    return ioctl(1, TIOCGWINSZ, &size) != 0;
}

bool terminal_hung_up() {
    pollfd in{0, POLLIN, 0};
    return poll(&in, 1, 0) > 0 && (in.revents & POLLHUP) != 0;
}

void terminal_paste_marked(bool on) {
    paste_marked = on ? 1 : 0;
}

input_wait terminal_wait_for_input(int wait_ms, bool watch_events) {
    sigset_t held, before;
    sigemptyset(&held);
    if (watch_events)
        for (int number : waking_signals) sigaddset(&held, number);
    sigprocmask(SIG_BLOCK, &held, &before);
    timespec limit{wait_ms / 1000, static_cast<long>(wait_ms % 1000) * 1000000};
    input_wait result;
    for (;;) {
        result = watch_events ? take_event() : input_wait::ready;
        if (result != input_wait::ready) break;
        // The signals held back come in during the wait alone, and end it.
        pollfd in{0, POLLIN, 0};
        int ready = ppoll(&in, 1, wait_ms < 0 ? nullptr : &limit, &before);
        if (ready < 0 && errno == EINTR) continue;
        result = ready == 0 ? input_wait::timed_out : input_wait::ready;
        break;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return result;
}

void terminal_mark_passing_line(bool shown) {
    passing_line_shown = shown ? 1 : 0;
}

bool terminal_passing_line_marked() {
    return passing_line_shown != 0;
}

void terminal_watch_signals() {
    // Every signal whose default action ends the process. INT, PIPE and XFSZ are not among them:
    // the program ignores those before it gets here, so that Ctrl+C, a closed screen pipe and a
    // file size limit never end it.
    const int ending[] = {
        SIGTERM,   SIGHUP,  SIGQUIT, SIGABRT, SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL, SIGTRAP,
        SIGSYS,    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#ifdef SIGPWR
        SIGPWR,
#endif
#ifdef SIGSTKFLT
        SIGSTKFLT,
#endif
    };
    for (int number : ending) take_signal(number, on_fatal_signal, SA_RESETHAND);
    // The real-time signals end the process too; those below SIGRTMIN belong to the C library.
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        take_signal(number, on_fatal_signal, SA_RESETHAND);
    // What a stop, a continue or a change of size interrupts goes on afterwards; only the wait
    // for a key ends early, as waits always do.
    for (int number : {SIGTSTP, SIGTTIN, SIGTTOU}) take_signal(number, on_stop_signal, SA_RESTART);
    take_signal(SIGCONT, on_continue_signal, SA_RESTART);
    take_signal(SIGWINCH, on_resize_signal, SA_RESTART);
}
