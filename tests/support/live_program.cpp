/*
 * Runs a program on three pipes so that a test can talk to it step by step. start_live forks the
 * child and keeps the parent's ends; wait_for_screen and answer then take turns, and finish closes
 * the input, drains the output and reaps the child. Output arrives through collect, which sets a
 * descriptor to -1 at its end, and the waiting loops take two such values as the end of all
 * output.
 */
#include "live_program.hpp"

#include "test_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

live_program start_live(const char* program, const std::string& folder,
                        const run_options& options) {
    live_program p;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        ADD_FAILURE() << "no pipes";
        return p;
    }
    p.pid = fork();
    if (p.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close_other_descriptors();
        // The exit status tells a failed start apart: 126 for the folder, 125 for the environment
        // or user, 127 for the program itself. _exit leaves the stdio buffers copied from the test
        // unflushed, so nothing is printed twice.
        if (chdir(folder.c_str()) != 0) _exit(126);
        // The test may have ignored some of these; the program must start as from a shell.
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
        if (!prepare_child(options)) _exit(125);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop the child's ends: while it held a write end of out or err itself, read
    // would never report the end and finish would run into its deadline.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    p.answers = in[1];
    p.screen_fd = out[0];
    p.errors_fd = err[0];
    signal(SIGPIPE, SIG_IGN);
    return p;
}

void collect(live_program& p, int wait_ms) {
    pollfd fds[2] = {{p.screen_fd, POLLIN, 0}, {p.errors_fd, POLLIN, 0}};
    if (poll(fds, 2, wait_ms) <= 0) return;
    for (int k = 0; k < 2; ++k) {
        int& fd = k == 0 ? p.screen_fd : p.errors_fd;
        // poll skips a descriptor of -1 and leaves its revents 0. POLLHUP counts as readable
        // because a pipe closed with nothing left in it reports only that, and the read then
        // returns 0.
        if (fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[65536];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            (k == 0 ? p.screen : p.errors).append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            close(fd);
            fd = -1;
        }
    }
}

bool wait_for_screen(live_program& p, std::string_view text, double seconds) {
    double deadline = now_seconds() + seconds;
    while (p.screen.find(text) == std::string::npos) {
        if (now_seconds() > deadline || (p.screen_fd < 0 && p.errors_fd < 0)) return false;
        collect(p, 100);
    }
    return true;
}

void answer(live_program& p, std::string_view text) {
    while (!text.empty()) {
        ssize_t put = write(p.answers, text.data(), text.size());
        if (put <= 0) {
            ADD_FAILURE() << "the program does not take its answers";
            return;
        }
        // A pipe may take only part of the text, so the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

void finish(live_program& p, double seconds) {
    if (p.answers >= 0) close(p.answers);
    p.answers = -1;
    double deadline = now_seconds() + seconds;
    while (p.screen_fd >= 0 || p.errors_fd >= 0) {
        if (now_seconds() > deadline) {
            ADD_FAILURE() << "the program did not end in " << seconds << " s";
            kill(p.pid, SIGKILL);
            break;
        }
        collect(p, 100);
    }
    // Descriptors are still open here only after the kill above; waitpid then reaps the killed
    // child too.
    for (int fd : {p.screen_fd, p.errors_fd})
        if (fd >= 0) close(fd);
    p.screen_fd = p.errors_fd = -1;
    int status = 0;
    waitpid(p.pid, &status, 0);
    if (WIFEXITED(status)) p.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) p.signal = WTERMSIG(status);
}
