/*
 * Drives a program inside a detached tmux session on a private server, so that a test can type at
 * it and read the screen it draws. The constructor starts server and command, the senders pass
 * keys, text or bytes, and the waiters look again at short intervals until a condition holds or a
 * deadline passes. Requests to tmux go through run_tmux, one client process at a time. The exit
 * status travels apart from tmux, in a file that the shell around the command writes.
 */
#include "tmux_session.hpp"

#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void pause_briefly() {
    timespec t{0, 50 * 1000 * 1000};
    nanosleep(&t, nullptr);
}

struct tmux_result {
    int status = -1;
    std::string output;
};

// Runs the tmux client on the session's private server with the arguments; collects its output.
tmux_result run_tmux(const std::string& server, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"tmux", "-u", "-f", "/dev/null", "-L", server};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    tmux_result result;
    int out[2];
    if (pipe(out) != 0) return result;
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        // Tests that run inside tmux must not reach the tmux they run in.
        unsetenv("TMUX");
        execvp("tmux", argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    // Reading to the end of the output before waitpid matters: a client whose capture overfills
    // the pipe would otherwise wait for a reader while the test waits for it.
    for (;;) {
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got > 0)
            result.output.append(buffer, static_cast<std::size_t>(got));
        else if (!(got < 0 && errno == EINTR))
            break;
    }
    close(out[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

std::string unique_server_name() {
    // The process id separates test programs running at once, the atomic count separates sessions
    // and threads of one program, and the nanoseconds guard against a reused process id.
    static std::atomic<int> count{0};
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return "t2b-test-" + std::to_string(getpid()) + "-" + std::to_string(count++) + "-" +
           std::to_string(t.tv_nsec);
}

std::string shell_word(std::string_view word) {
    // Single quotes cannot hold a single quote, so each one closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string status_file(const tmux_session& session) {
    return session.folder + "/status";
}

} // namespace

// The folder must be set before wrapped asks status_file for its path. The parentheses in wrapped
// run the command in a subshell, so that an exit in it still reaches the echo; the line break
// before the closing one keeps a shell comment at the command's end from swallowing it.
tmux_session::tmux_session(const std::string& command, int width, int height,
                           const std::string& start_folder)
    : server(unique_server_name()), target("main") {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/t2b-tmux-XXXXXX";
    if (mkdtemp(pattern.data())) folder = pattern;
    // The shell around the command writes its exit status down (128 + the signal's number when
    // a signal ended it): tmux's own record of it is not always there when the pane has ended.
    std::string wrapped = "(" + command + "\n); echo \"$?\" >" + shell_word(status_file(*this));
    // The pane stays after the command ends, so that its last screen and its status can be read.
    std::vector<std::string> arguments{"start-server", ";", "set-option", "-g", "remain-on-exit",
                                       "on",           ";", "set-option", "-g", "history-limit",
                                       "2000",         ";"};
    // The options precede new-session in the same client call, so they hold before the pane
    // exists: a command that ends at once still leaves its pane, and history-limit applies to
    // panes made after it is set.
    arguments.insert(arguments.end(),
                     {"new-session", "-d", "-s", target, "-x", std::to_string(width), "-y",
                      std::to_string(height), "-c", start_folder, wrapped});
    tmux_result started = run_tmux(server, arguments);
    if (started.status != 0) ADD_FAILURE() << "tmux could not start: " << command;
}

tmux_session::~tmux_session() {
    tmux_kill(*this);
    // The server leaves its socket behind.
    const char* socket_base = std::getenv("TMUX_TMPDIR");
    std::string socket_folder = std::string(socket_base && *socket_base ? socket_base : "/tmp") +
                                "/tmux-" + std::to_string(getuid());
    unlink((socket_folder + "/" + server).c_str());
}

void tmux_send_keys(const tmux_session& session, const std::vector<std::string>& keys) {
    std::vector<std::string> arguments{"send-keys", "-t", session.target};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    if (run_tmux(session.server, arguments).status != 0) ADD_FAILURE() << "tmux send-keys failed";
}

void tmux_send_text(const tmux_session& session, std::string_view text) {
    if (run_tmux(session.server, {"send-keys", "-t", session.target, "-l", std::string(text)})
            .status != 0)
        ADD_FAILURE() << "tmux send-keys -l failed";
}

void tmux_send_bytes(const tmux_session& session, std::string_view bytes) {
    std::vector<std::string> arguments{"send-keys", "-t", session.target, "-H"};
    // unsigned char keeps bytes from 0x80 up positive: 0xE9 gives "e9", while a sign-extended char
    // would print as ffffffe9 and be cut to "ff".
    for (unsigned char b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        arguments.push_back(hex);
    }
    if (run_tmux(session.server, arguments).status != 0)
        ADD_FAILURE() << "tmux send-keys -H failed";
}

void tmux_paste(const tmux_session& session, std::string_view text) {
    if (run_tmux(session.server, {"set-buffer", "-b", "pasted", std::string(text), ";",
                                  "paste-buffer", "-p", "-d", "-b", "pasted", "-t", session.target})
            .status != 0)
        ADD_FAILURE() << "tmux paste-buffer failed";
}

std::string tmux_capture(const tmux_session& session, bool with_attributes) {
    // "-S -" starts at the oldest line of the history, so text that has scrolled off the screen is
    // still found, and row 0 is the oldest line kept.
    std::vector<std::string> arguments{"capture-pane", "-p", "-S", "-", "-t", session.target};
    // With the attributes, spaces at the end of a row are kept: a reverse-video one shows.
    if (with_attributes) arguments.insert(arguments.end(), {"-e", "-N"});
    return run_tmux(session.server, arguments).output;
}

std::string tmux_query(const tmux_session& session, const std::string& format) {
    std::string value =
        run_tmux(session.server, {"display-message", "-p", "-t", session.target, format}).output;
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

bool tmux_wait_for_text(const tmux_session& session, std::string_view text,
                        double timeout_seconds) {
    double deadline = now_seconds() + timeout_seconds;
    for (;;) {
        // The look comes before the deadline check, so a timeout of 0 still gets one. Text wrapped
        // at the pane's edge is split by a line break in the capture and does not match.
        if (tmux_capture(session).find(text) != std::string::npos) return true;
        if (now_seconds() > deadline) return false;
        pause_briefly();
    }
}

bool tmux_wait_for_repeats(const tmux_session& session, std::string_view text, int times,
                           double timeout_seconds) {
    double deadline = now_seconds() + timeout_seconds;
    for (;;) {
        std::string screen = tmux_capture(session);
        int seen = 0;
        // The search resumes one character on, so overlapping matches count: "aa" is seen twice in
        // "aaa".
        for (std::size_t at = screen.find(text); at != std::string::npos && seen < times;
             at = screen.find(text, at + 1))
            ++seen;
        if (seen >= times) return true;
        if (now_seconds() > deadline) return false;
        pause_briefly();
    }
}

bool tmux_wait_for_last_row(const tmux_session& session, std::string_view row,
                            double timeout_seconds) {
    double deadline = now_seconds() + timeout_seconds;
    for (;;) {
        std::vector<std::string> rows = tmux_rows(tmux_capture(session));
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        // Blank rows below the last text have been dropped, so an empty row cannot match and would
        // wait out the timeout.
        if (!rows.empty() && rows.back() == row) return true;
        if (now_seconds() > deadline) return false;
        pause_briefly();
    }
}

bool tmux_wait_for_first_rows(const tmux_session& session, const std::vector<std::string>& rows,
                              double timeout_seconds) {
    double deadline = now_seconds() + timeout_seconds;
    for (;;) {
        std::vector<std::string> shown = tmux_rows(tmux_capture(session));
        // Missing rows are added as empty ones, so that equal does not read past the end and
        // expected blank rows at the bottom match.
        shown.resize(std::max(shown.size(), rows.size()));
        if (std::equal(rows.begin(), rows.end(), shown.begin())) return true;
        if (now_seconds() > deadline) return false;
        pause_briefly();
    }
}

void tmux_expect_first_rows(const tmux_session& session, const std::vector<std::string>& expected) {
    tmux_wait_for_first_rows(session, expected);
    std::string screen = tmux_capture(session);
    std::vector<std::string> shown = tmux_rows(screen);
    ASSERT_GE(shown.size(), expected.size()) << screen;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(shown[i], expected[i]) << "row " << i << " of\n" << screen;
}

int tmux_wait_for_end(const tmux_session& session, double timeout_seconds) {
    double deadline = now_seconds() + timeout_seconds;
    for (;;) {
        std::ifstream in(status_file(session));
        std::string status;
        // getline reaches the end of the file while the line break is still missing, so a
        // half-written status is not taken: "130" counts once its line break has arrived.
        if (std::getline(in, status) && !in.eof() && !status.empty()) return std::stoi(status);
        if (now_seconds() > deadline) return -1;
        pause_briefly();
    }
}

void tmux_resize(const tmux_session& session, int width, int height) {
    if (run_tmux(session.server, {"resize-window", "-t", session.target, "-x",
                                  std::to_string(width), "-y", std::to_string(height)})
            .status != 0)
        ADD_FAILURE() << "tmux resize-window failed";
}

void tmux_pipe_output(const tmux_session& session, const std::string& path) {
    if (run_tmux(session.server,
                 {"pipe-pane", "-O", "-t", session.target, "cat >>" + shell_word(path)})
            .status != 0)
        ADD_FAILURE() << "tmux pipe-pane failed";
}

int tmux_pane_program(const tmux_session& session) {
    // The pane's process is the shell around the command; the walk goes down from it to a process
    // without children. An empty answer gives -1, for which no /proc entry opens, so -1 is
    // returned.
    std::string pane = tmux_query(session, "#{pane_pid}");
    int pid = pane.empty() ? -1 : std::stoi(pane);
    // Each process's children as the kernel lists them; the first one is followed.
    for (;;) {
        std::string id = std::to_string(pid);
        std::ifstream in("/proc/" + id + "/task/" + id + "/children");
        int child = 0;
        if (!(in >> child)) return pid;
        pid = child;
    }
}

void tmux_kill(const tmux_session& session) {
    // The status is ignored since the server may be gone already, as when a test kills it and the
    // destructor calls this again.
    run_tmux(session.server, {"kill-server"});
}

std::vector<std::string> tmux_rows(const std::string& capture) {
    std::vector<std::string> rows;
    std::istringstream in(capture);
    // An empty row in the middle is kept, but the final line break adds none: "a\n\nb\n" gives
    // three rows.
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}
