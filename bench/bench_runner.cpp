// Runs one program the way the benchmark script needs it measured:
//
//   bench_runner SECONDS ANSWERS LOG PROGRAM [ARGUMENTS...]
//
// The program reads its standard input from the file ANSWERS and writes its standard output and
// standard error to the file LOG. When it has ended, one line goes to standard output:
//
//   WALL_SECONDS PEAK_RSS_KIB STATUS
//
// The wall time runs from just before the fork to the return of wait4; the peak resident memory
// is the child's ru_maxrss; the status is the exit status, or 128 plus the signal number. A
// program still running after SECONDS is killed (status 137), so a hang cannot stall a benchmark.
//
// The C library and POSIX only, so that this program's own small memory, which Linux counts
// into the child's peak up to the moment of exec, stays below that of the programs measured.
// The program runs without address space randomisation: with it, the peak of one and the same
// run wanders by some 100 KiB, more than the memory differences worth seeing.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static pid_t child = 0;

static void kill_child(int) {
    kill(child, SIGKILL);
}

static double now_seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs in the child: wires the three standard files, then becomes the program.
static void start_program(const char* answers, const char* log, char** argv) {
    int in = open(answers, O_RDONLY);
    int out = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) {
        std::fprintf(stderr, "bench_runner: cannot open %s or %s: %s\n", answers, log,
                     std::strerror(errno));
        _exit(126);
    }
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    close(in);
    close(out);
    personality(ADDR_NO_RANDOMIZE);
    execvp(argv[0], argv);
    std::fprintf(stderr, "bench_runner: cannot run %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
}

int main(int argc, char** argv) {
    if (argc < 5 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: bench_runner SECONDS ANSWERS LOG PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    struct sigaction on_alarm {};
    on_alarm.sa_handler = kill_child;
    sigaction(SIGALRM, &on_alarm, nullptr);
    double start = now_seconds();
    child = fork();
    if (child < 0) {
        std::fprintf(stderr, "bench_runner: fork: %s\n", std::strerror(errno));
        return 1;
    }
    if (child == 0) start_program(argv[2], argv[3], argv + 4);
    alarm(unsigned(std::atoi(argv[1])));

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "bench_runner: wait4: %s\n", std::strerror(errno));
            return 1;
        }
    }
    double wall = now_seconds() - start;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%.6f %ld %d\n", wall, usage.ru_maxrss, code);
    return 0;
}
