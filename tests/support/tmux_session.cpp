#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double now_seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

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
    static std::atomic<int> count{0};
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return "t2b-test-" + std::to_string(getpid()) + "-" + std::to_string(count++) + "-" +
           std::to_string(t.tv_nsec);
}

} // namespace

tmux_session::tmux_session(const std::string& command, int width, int height,
                           const std::string& folder)
    : server(unique_server_name()), target("main") {
    // The pane stays after the command ends, so that its last screen and its status can be read.
    tmux_result started = run_tmux(server, {"start-server",
                                            ";",
                                            "set-option",
                                            "-g",
                                            "remain-on-exit",
                                            "on",
                                            ";",
                                            "set-option",
                                            "-g",
                                            "history-limit",
                                            "2000",
                                            ";",
                                            "new-session",
                                            "-d",
                                            "-s",
                                            target,
                                            "-x",
                                            std::to_string(width),
                                            "-y",
                                            std::to_string(height),
                                            "-c",
                                            folder,
                                            command});
    if (started.status != 0) ADD_FAILURE() << "tmux could not start: " << command;
}

tmux_session::~tmux_session() {
    tmux_kill(*this);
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

std::string tmux_capture(const tmux_session& session, bool with_attributes) {
    std::vector<std::string> arguments{"capture-pane", "-p", "-S", "-", "-t", session.target};
    if (with_attributes) arguments.push_back("-e");
    return run_tmux(session.server, arguments).output;
}

bool tmux_wait_for_text(const tmux_session& session, std::string_view text,
                        double timeout_seconds) {
    double deadline = now_seconds() + timeout_seconds;
    for (;;) {
        if (tmux_capture(session).find(text) != std::string::npos) return true;
        if (now_seconds() > deadline) return false;
        pause_briefly();
    }
}

int tmux_wait_for_end(const tmux_session& session, double timeout_seconds) {
    double deadline = now_seconds() + timeout_seconds;
    for (;;) {
        std::string state =
            run_tmux(session.server, {"display-message", "-p", "-t", session.target,
                                      "#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}"})
                .output;
        if (state.rfind("1:", 0) == 0) {
            std::size_t colon = state.find(':', 2);
            std::string status = state.substr(2, colon - 2);
            std::string signal = colon == std::string::npos ? "" : state.substr(colon + 1);
            if (!status.empty()) return std::stoi(status);
            if (!signal.empty() && signal[0] != '\n') return 128 + std::stoi(signal);
            return -1;
        }
        if (now_seconds() > deadline) return -1;
        pause_briefly();
    }
}

void tmux_kill(const tmux_session& session) {
    run_tmux(session.server, {"kill-server"});
}
