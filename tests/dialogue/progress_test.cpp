// The progress line of a long conversion: at a real terminal (tmux) it shows under
// "Converting..." once the run has taken a second, and it is gone again when the run ends, stops
// with an error or dies of a signal, so that the screen is then the one of a run without it.
// Through a pipe the screen bytes are those of a short run. A signal that ends such a run while
// its writer thread writes leaves the terminal's modes as they were and no thread behind.
#include "program_run.hpp"
#include "test_files.hpp"
#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {

// Whole lines of each format, repeated to make an input of any size. The RAW lines are a box of
// six-decimal corners, its triangles wound clockwise seen from outside, as a solid's are, so
// that the runs have no warning to write.
std::string raw_block() {
    const char* x[2] = {"-2943.244298", "877.473417"};
    const char* y[2] = {"-1862.908318", "857.369815"};
    const char* z[2] = {"-2081.884159", "3771.194882"};
    // The corners of the twelve triangles as digits of x, y, z: two to each face.
    const char* triangles[12] = {"000 100 110", "000 110 010", "001 011 111", "001 111 101",
                                 "000 001 101", "000 101 100", "100 101 111", "100 111 110",
                                 "110 111 011", "110 011 010", "010 011 001", "010 001 000"};
    std::string block = "Floor\n";
    for (const char* t : triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const char* c = t + 4 * corner;
            block += std::string(corner ? " " : "") + x[c[0] - '0'] + " " + y[c[1] - '0'] + " " +
                     z[c[2] - '0'];
        }
        block += "\n";
    }
    return block;
}

std::string map_block() {
    std::string block = "{\n\"classname\" \"worldspawn\"\n";
    for (int k = 0; k < 20; ++k)
        block += "{\n( -1136 -2096 -2112 ) ( -1136 -2095 -2112 ) ( -1136 -2096 -2111 ) sand 0 0 0 "
                 "1 1\n( -1136 -2096 -2112 ) ( -1136 -2096 -2111 ) ( -1135 -2096 -2112 ) sand 0 0 "
                 "90 1 1\n}\n";
    return block + "}\n";
}

// Writes the block over and over until the file holds at least size bytes, then the tail.
void write_repeated(const std::string& path, const std::string& block, std::int64_t size,
                    const std::string& tail = "") {
    std::string chunk;
    while (chunk.size() < (1u << 20)) chunk += block;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    for (std::int64_t written = 0; written < size;) {
        ssize_t put = write(fd, chunk.data(), chunk.size());
        ASSERT_GT(put, 0) << path;
        written += put;
    }
    ASSERT_EQ(write(fd, tail.data(), tail.size()), ssize_t(tail.size()));
    close(fd);
}

struct program_case {
    const char* name;
    const char* program;
    const char* input;                 // the input's file name
    std::string (*block)();            // its lines
    std::string arguments;             // the answers, as shell words
    std::string piped;                 // the same answers on standard input
    std::vector<std::string> dialogue; // the rows the dialogue leaves, "Converting..." the last
};

const program_case tri2brush_case = {"tri2brush",
                                     tri2brush_program,
                                     "room.raw",
                                     raw_block,
                                     "room n n",
                                     "room\nn\nn\n",
                                     {" Input RAW file: room", "Make even? n",
                                      "Keep decimal points? n", "Output MAP file: ROOM.MAP",
                                      "Converting..."}};
const program_case brush2tri_case = {
    "brush2tri",
    brush2tri_program,
    "level.map",
    map_block,
    "level",
    "level\n",
    {" Input MAP file: level", "Output RAW file: LEVEL.RAW", "Converting..."}};

void PrintTo(const program_case& c, std::ostream* out) {
    *out << c.name;
}

// The input size that keeps the program busy for about four seconds on this machine in this
// build, found from a run over 16 MiB: the progress line shows after one second, and the pane is
// looked at several times a second. A sanitizer build converts far slower than an optimised one.
std::int64_t busy_size(const program_case& c) {
    temp_dir dir;
    std::int64_t probe = 16 << 20;
    write_repeated(dir.file(c.input), c.block(), probe);
    double start = now_seconds();
    run_program(c.program, {dir.path, c.piped});
    double seconds = std::max(now_seconds() - start, 0.001);
    auto size = static_cast<std::int64_t>(static_cast<double>(probe) * 4.0 / seconds);
    return std::clamp<std::int64_t>(size, 64 << 20, std::int64_t(1) << 30);
}

std::string shell_word(std::string_view word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The program with its answers as arguments and its process id in the file "pid"; after it the
// shell runs the commands of after_run, writes an empty line, which shows whatever the program
// left on its last row, and the status, then waits for Enter so that the pane can still be read.
std::string command(const program_case& c, const std::string& after_run = "") {
    return "sh -c 'echo $$ >pid; exec \"$0\" \"$@\"' " + shell_word(c.program) + " " + c.arguments +
           "; s=$?; " + after_run + "echo; echo \"status=$s\"; read finish";
}

void finish(const tmux_session& session) {
    tmux_send_keys(session, {"Enter"});
    EXPECT_EQ(tmux_wait_for_end(session), 0) << tmux_capture(session);
}

// The pane once the program has ended, plain and with attributes and trailing spaces.
struct final_pane {
    std::string plain;
    std::string attributes;
};

final_pane pane_at_the_end(const tmux_session& session) {
    EXPECT_TRUE(tmux_wait_for_text(session, "status=", 120)) << tmux_capture(session);
    return {tmux_capture(session), tmux_capture(session, true)};
}

int process_id(const temp_dir& dir) {
    std::ifstream in(dir.file("pid"));
    int pid = 0;
    in >> pid;
    return pid;
}

class progress_at_a_terminal : public testing::TestWithParam<program_case> {};

TEST_P(progress_at_a_terminal, shows_and_then_leaves_the_screen_of_a_run_without_it) {
    const program_case& c = GetParam();
    std::int64_t size = busy_size(c);
    temp_dir big;
    write_repeated(big.file(c.input), c.block(), size);
    tmux_session long_run(command(c), 60, 14, big.path);
    ASSERT_TRUE(tmux_wait_for_text(long_run, " %", 60)) << tmux_capture(long_run);
    final_pane with_progress = pane_at_the_end(long_run);

    temp_dir small;
    write_repeated(small.file(c.input), c.block(), 1);
    tmux_session short_run(command(c), 60, 14, small.path);
    final_pane without = pane_at_the_end(short_run);

    EXPECT_EQ(with_progress.plain, without.plain);
    EXPECT_EQ(visible_bytes(with_progress.attributes), visible_bytes(without.attributes));
    std::vector<std::string> expected = c.dialogue;
    expected.insert(expected.end(), {"", "status=0"});
    std::vector<std::string> rows = tmux_rows(with_progress.plain);
    ASSERT_GE(rows.size(), expected.size()) << with_progress.plain;
    rows.resize(expected.size());
    EXPECT_EQ(rows, expected) << with_progress.plain;
    finish(long_run);
    finish(short_run);
}

INSTANTIATE_TEST_SUITE_P(both_programs, progress_at_a_terminal,
                         testing::Values(tri2brush_case, brush2tri_case),
                         [](const testing::TestParamInfo<program_case>& info) {
                             return std::string(info.param.name);
                         });

struct error_case {
    const char* name;
    const char* before; // shell words before the command
    bool message_shown;
};

void PrintTo(const error_case& c, std::ostream* out) {
    *out << c.name;
}

class progress_and_error_stops : public testing::TestWithParam<error_case> {};

// The line is gone before an error stop's message: on the terminal the message begins where the
// cursor stood before the line was drawn, at the start of the row under "Converting..."; with
// the message elsewhere that row is left empty.
TEST_P(progress_and_error_stops, leave_no_line_behind) {
    const error_case& e = GetParam();
    const program_case& c = tri2brush_case;
    std::int64_t size = busy_size(c);
    temp_dir big;
    write_repeated(big.file(c.input), c.block(), size, "1E400 0 0 0 0 0 0 0 0\n");
    tmux_session session(e.before + command(c), 60, 14, big.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " %", 60)) << tmux_capture(session);
    final_pane end = pane_at_the_end(session);
    std::vector<std::string> rows = tmux_rows(end.plain);
    ASSERT_GT(rows.size(), c.dialogue.size() + 1) << end.plain;
    for (std::size_t k = 0; k < c.dialogue.size(); ++k) EXPECT_EQ(rows[k], c.dialogue[k]);
    const std::string& after = rows[c.dialogue.size()];
    if (e.message_shown)
        EXPECT_EQ(after.rfind("VORTALINE Runtime Error  002", 0), 0u) << end.plain;
    else
        EXPECT_EQ(after, "") << end.plain;
    EXPECT_EQ(end.plain.find('%'), std::string::npos) << end.plain;
    EXPECT_NE(end.plain.find("status=2"), std::string::npos) << end.plain;
    finish(session);
}

const error_case error_cases[] = {
    {"message_on_the_terminal", "", true},
    {"message_elsewhere", "exec 2>/dev/null; ", false},
};

INSTANTIATE_TEST_SUITE_P(tri2brush, progress_and_error_stops, testing::ValuesIn(error_cases),
                         [](const testing::TestParamInfo<error_case>& info) {
                             return std::string(info.param.name);
                         });

struct signal_case {
    const char* name;
    int signal;
    int status; // what the shell sees
};

void PrintTo(const signal_case& c, std::ostream* out) {
    *out << c.name;
}

// The threads of the process, by their ids; none when it is gone.
std::vector<std::string> threads_of(int pid) {
    std::vector<std::string> ids;
    DIR* tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    if (!tasks) return ids;
    while (dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ids.push_back(entry->d_name);
    closedir(tasks);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The line of a thread's status in /proc that begins with field, without it.
std::string thread_status(int pid, const std::string& thread, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/task/" + thread + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return line.substr(field.size());
    return "";
}

class progress_and_signals : public testing::TestWithParam<signal_case> {};

// A signal that ends the program erases the line on its way out. The run's large output is
// written by the writer thread meanwhile, which blocks every signal: the main thread takes it,
// puts the terminal back as it was (its modes too) and dies of it, and no thread is left.
TEST_P(progress_and_signals, leave_no_line_and_no_thread_behind) {
    const signal_case& s = GetParam();
    const program_case& c = tri2brush_case;
    std::int64_t size = busy_size(c);
    temp_dir big;
    write_repeated(big.file(c.input), c.block(), size);
    // The shell's words for the signal go elsewhere: written on the row under "Converting...",
    // they would hide what the program left there.
    tmux_session session("exec 2>/dev/null; stty -g >modes_before; " +
                             command(c, "stty -g >modes_after; "),
                         60, 14, big.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " %", 60)) << tmux_capture(session);
    int pid = process_id(big);
    ASSERT_GT(pid, 0);
    // The conversion has run for a second on an output of many buffers: its writer runs.
    std::vector<std::string> threads = threads_of(pid);
    ASSERT_EQ(threads.size(), 2u);
    std::string writer = threads[0] == std::to_string(pid) ? threads[1] : threads[0];
    std::uint64_t blocked = std::stoull(thread_status(pid, writer, "SigBlk:"), nullptr, 16);
    for (int number : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGTSTP, SIGCONT, SIGWINCH})
        EXPECT_NE(blocked >> (number - 1) & 1, 0u) << "signal " << number;
    ASSERT_EQ(kill(pid, s.signal), 0);
    final_pane end = pane_at_the_end(session);
    std::vector<std::string> expected = c.dialogue;
    expected.insert(expected.end(), {"", "status=" + std::to_string(s.status)});
    std::vector<std::string> rows = tmux_rows(end.plain);
    ASSERT_GE(rows.size(), expected.size()) << end.plain;
    rows.resize(expected.size());
    EXPECT_EQ(rows, expected) << end.plain;
    EXPECT_EQ(end.plain.find('%'), std::string::npos) << end.plain;
    EXPECT_EQ(read_file(big.file("modes_after")), read_file(big.file("modes_before")));
    EXPECT_TRUE(threads_of(pid).empty());
    errno = 0;
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    finish(session);
}

const signal_case signal_cases[] = {
    {"term", SIGTERM, 128 + SIGTERM},
    {"hup", SIGHUP, 128 + SIGHUP},
    {"quit", SIGQUIT, 128 + SIGQUIT},
    {"usr1", SIGUSR1, 128 + SIGUSR1},
};

INSTANTIATE_TEST_SUITE_P(tri2brush, progress_and_signals, testing::ValuesIn(signal_cases),
                         [](const testing::TestParamInfo<signal_case>& info) {
                             return std::string(info.param.name);
                         });

// Stopped from an interactive shell, the program takes its line away before the shell writes
// "Stopped"; brought back with fg it draws the line again where the cursor is now, and erases
// it at the end.
TEST(progress, is_taken_away_while_the_program_is_stopped) {
    const program_case& c = tri2brush_case;
    std::int64_t size = busy_size(c);
    temp_dir big;
    write_repeated(big.file(c.input), c.block(), size);
    tmux_session session("HISTFILE= INPUTRC=/dev/null PS1='$ ' bash --norc --noprofile -i", 60, 24,
                         big.path);
    ASSERT_TRUE(tmux_wait_for_text(session, "$")) << tmux_capture(session);
    tmux_send_text(session, "sh -c 'echo $$ >pid; exec \"$0\" \"$@\"' " + shell_word(c.program) +
                                " " + c.arguments);
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, " %", 60)) << tmux_capture(session);
    int pid = process_id(big);
    ASSERT_GT(pid, 0);

    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(tmux_wait_for_text(session, "Stopped")) << tmux_capture(session);
    EXPECT_EQ(tmux_capture(session).find('%'), std::string::npos) << tmux_capture(session);
    tmux_send_text(session, "fg");
    tmux_send_keys(session, {"Enter"});
    EXPECT_TRUE(tmux_wait_for_text(session, " %", 60)) << tmux_capture(session);
    double deadline = now_seconds() + 120;
    while (kill(pid, 0) == 0) {
        ASSERT_LT(now_seconds(), deadline) << tmux_capture(session);
        timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    // The shell's prompt follows the command that fg shows.
    std::string screen;
    for (;;) {
        screen = tmux_capture(session);
        while (!screen.empty() && screen.back() == '\n') screen.pop_back();
        if (screen.size() >= 10 && screen.compare(screen.size() - 10, 10, "room n n\n$") == 0)
            break;
        ASSERT_LT(now_seconds(), deadline) << screen;
        timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_EQ(screen.find('%'), std::string::npos) << screen;
}

// At a dumb terminal the line could not be erased again: a long run typed there writes no
// progress and no escape sequence, and leaves the screen of a short one.
TEST(progress, adds_nothing_at_a_dumb_terminal) {
    const program_case& c = tri2brush_case;
    std::int64_t size = busy_size(c);
    temp_dir big;
    write_repeated(big.file(c.input), c.block(), size);
    // The program starts once every byte it writes is caught.
    tmux_session session("read start; TERM=dumb " + shell_word(c.program) +
                             "; s=$?; echo \"status=$s\"; read finish",
                         60, 14, big.path);
    std::string bytes = big.file("bytes");
    tmux_pipe_output(session, bytes);
    tmux_send_keys(session, {"Enter"});
    // Each answer once its question is there: the terminal echoes keys as they come.
    for (const char* question : {"file:", "even?", "points?"}) {
        ASSERT_TRUE(tmux_wait_for_text(session, question)) << tmux_capture(session);
        tmux_send_text(session, question == std::string("file:") ? "room" : "n");
        tmux_send_keys(session, {"Enter"});
    }
    ASSERT_TRUE(tmux_wait_for_text(session, "status=", 120)) << tmux_capture(session);
    std::vector<std::string> expected{""};
    expected.insert(expected.end(), c.dialogue.begin(), c.dialogue.end());
    expected.push_back("status=0");
    std::vector<std::string> rows = tmux_rows(tmux_capture(session));
    rows.resize(expected.size());
    EXPECT_EQ(rows, expected) << tmux_capture(session);
    double deadline = now_seconds() + 60;
    while (read_file(bytes).find("status=") == std::string::npos)
        ASSERT_LT(now_seconds(), deadline) << visible_bytes(read_file(bytes));
    EXPECT_EQ(read_file(bytes).find_first_of("%\x1b"), std::string::npos)
        << visible_bytes(read_file(bytes));
    finish(session);
}

class progress_through_a_pipe : public testing::TestWithParam<program_case> {};

// A run long enough to have shown the line at a terminal gives the screen bytes of a short one.
TEST_P(progress_through_a_pipe, adds_nothing) {
    const program_case& c = GetParam();
    std::int64_t size = busy_size(c);
    temp_dir big;
    write_repeated(big.file(c.input), c.block(), size);
    run_result run = run_program(c.program, {big.path, c.piped});
    std::string screen;
    for (std::size_t k = 0; k < c.dialogue.size(); ++k) {
        // The answers shown after their prompts, each row ended with CR LF.
        screen += c.dialogue[k] + "\r\n";
    }
    EXPECT_EQ(visible_bytes(run.screen), visible_bytes(screen));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(both_programs, progress_through_a_pipe,
                         testing::Values(tri2brush_case, brush2tri_case),
                         [](const testing::TestParamInfo<program_case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
