#include "terminal.hpp"

#include "progress.hpp"

#include <cerrno>
#include <csignal>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios saved_modes;
termios raw_modes;
volatile sig_atomic_t raw_mode_on = 0;
volatile sig_atomic_t cursor_hidden = 0;
volatile sig_atomic_t resumed = 0;

const char show_cursor[] = "\x1b[27m\x1b[?25h";
const char hide_cursor[] = "\x1b[?25l";

void write_quietly(const char* bytes, std::size_t size) {
    if (write(1, bytes, size) < 0) {
        // the terminal is gone; nothing left to show
    }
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

// Back from a stop while editing: the shell may have set its own modes meanwhile.
void take_terminal_again() {
    if (!raw_mode_on) return;
    tcsetattr(0, TCSANOW, &raw_modes);
    if (cursor_hidden) write_quietly(hide_cursor, sizeof hide_cursor - 1);
    resumed = 1;
}

void on_stop_signal(int number) {
    int saved_errno = errno;
    bool was_raw = raw_mode_on, was_hidden = cursor_hidden;
    // The shell writes on the terminal while the program is stopped; the line is drawn anew
    // where the cursor stands when it goes on.
    progress_erase_quietly();
    terminal_restore();
    // Stop as the default does; the program goes on here when it is continued.
    signal(number, SIG_DFL);
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, number);
    sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
    raise(number);
    sigprocmask(SIG_BLOCK, &stop_only, nullptr);
    take_signal(number, on_stop_signal, 0);
    raw_mode_on = was_raw;
    cursor_hidden = was_hidden;
    take_terminal_again();
    errno = saved_errno;
}

void on_continue_signal(int) {
    int saved_errno = errno;
    take_terminal_again();
    errno = saved_errno;
}

void on_fatal_signal(int number) {
    progress_erase_quietly();
    terminal_restore();
    // The handler was reset to the default on entry; the signal is blocked until we return,
    // so raising it here ends the program with it the usual way.
    raise(number);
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
    // Keys typed ahead stay in the input: TCSANOW, not TCSAFLUSH.
    if (tcsetattr(0, TCSANOW, &modes) != 0) raw_mode_on = 0;
}

void terminal_restore() {
    if (cursor_hidden) {
        cursor_hidden = 0;
        write_quietly(show_cursor, sizeof show_cursor - 1);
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

bool terminal_take_resume() {
    if (!resumed) return false;
    resumed = 0;
    return true;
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
    take_signal(SIGTSTP, on_stop_signal, 0);
    take_signal(SIGCONT, on_continue_signal, 0);
}
