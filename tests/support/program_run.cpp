/*
 * Starts a program in a forked child whose standard streams are three pipes, feeds it the prepared
 * input and gathers both outputs in one poll loop until they close or the deadline passes, then
 * collects its status. Between fork and exec the child sets up descriptors, folder, limits,
 * environment and identity; failure to enter the folder, prepare or exec ends it with 126, 125 or
 * 127. Helpers beside it build expected error text and environments, search PATH and run shell
 * commands.
 */
#include "program_run.hpp"

#include "test_files.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

void close_other_descriptors() {
    long last = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (last > 0 && last < 65536 ? last : 65536); ++fd) close(fd);
}

bool prepare_child(const run_options& options) {
    // putenv stores the pointer itself rather than a copy, so the strings of options must stay
    // alive and unchanged until the exec.
    for (const std::string& setting : options.environment)
        if (putenv(const_cast<char*>(setting.c_str())) != 0) return false;
    if (options.user >= 0) {
        auto id = static_cast<uid_t>(options.user);
        // Supplementary groups go first, then the group id, then the user id: once setuid has
        // given up root, the other two calls would be refused.
        if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) return false;
    }
    return true;
}

std::string error_stop(int number, std::string_view cause_line) {
    char message[40];
    // The sign has a column of its own and the digits come from the absolute value: -5 gives
    // "-005" and 7 gives " 007", where %03d alone would give "-05" for -5.
    std::snprintf(message, sizeof message, "VORTALINE Runtime Error %c%03d", number < 0 ? '-' : ' ',
                  number < 0 ? -number : number);
    return std::string(message) + "\n" + std::string(cause_line) + "\n";
}

std::vector<std::string> fault_environment(const std::vector<std::string>& settings) {
    std::vector<std::string> environment = settings;
    environment.push_back(std::string("LD_PRELOAD=") + fault_io_library);
    // The sanitizer runtime of the test build wants to be the first library; the preload only
    // stands in front of it for read and write, which it hands on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? asan : "") +
                          (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
    return environment;
}

run_result run_program(const std::string& program, const run_options& options) {
    run_result result;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : options.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return result;
    pid_t child = fork();
    if (child == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            close(fd);
        close_other_descriptors();
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
        if (options.file_size_limit >= 0) {
            rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                         static_cast<rlim_t>(options.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // An ignored signal stays ignored across exec, and the parent ignores SIGPIPE from its
        // first run on, so the child restores the default.
        signal(SIGPIPE, SIG_DFL);
        if (!prepare_child(options)) _exit(125);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent must drop its copies of the child's ends: while it held a writing end, read would
    // not report the end of the outputs.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    // A blocking write of long input could wait on a child that is itself waiting for its output
    // to be read.
    fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
    // A program that stops reading must not make the test die of SIGPIPE.
    signal(SIGPIPE, SIG_IGN);

    std::size_t written = 0;
    int in_fd = in_pipe[1];
    if (options.input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    int out_fd = out_pipe[0], err_fd = err_pipe[0];
    double deadline = now_seconds() + options.timeout_seconds;
    while (out_fd >= 0 || err_fd >= 0) {
        if (now_seconds() > deadline) {
            kill(child, SIGKILL);
            result.timed_out = true;
            break;
        }
        // poll skips entries with a negative descriptor, so closed streams need no special case;
        // the 200 ms limit brings the loop back to the deadline check.
        pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_fd, POLLOUT, 0}};
        if (poll(fds, 3, 200) < 0 && errno != EINTR) break;
        char buffer[65536];
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t got = read(fds[k].fd, buffer, sizeof buffer);
            if (got > 0) {
                (k == 0 ? result.screen : result.errors).append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[k].fd);
                (k == 0 ? out_fd : err_fd) = -1;
            }
        }
        if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t put =
                write(in_fd, options.input.data() + written, options.input.size() - written);
            if (put > 0) written += static_cast<size_t>(put);
            // Closing after the last byte is what gives the program end of file; an error such as
            // EPIPE, when it has stopped reading, closes early and the run goes on.
            if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == options.input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
    }
    for (int fd : {in_fd, out_fd, err_fd})
        if (fd >= 0) close(fd);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

std::string program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

shell_result shell_output(const std::string& command) {
    shell_result result{false, "", -1};
    FILE* out = popen(command.c_str(), "r");
    if (!out) return result;
    result.started = true;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        result.output.append(buffer, got);
    // pclose waits for the shell and gives the raw wait status: an exit with 3 arrives as 768, to
    // be taken apart with WEXITSTATUS.
    result.status = pclose(out);
    return result;
}
