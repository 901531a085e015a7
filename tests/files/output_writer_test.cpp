// The writer thread of the output channels, seen from the channels: full buffers handed to it
// reach the file whole, in order, with one write call each; a small output starts no thread, a
// device none either; closing, a move and the length asked wait for it; held output keeps its
// rules; an error stop writes every buffer handed over and then what the channel holds; a
// buffer that fails is the stop, and nothing after it is written; the thread blocks every signal.
#include "channels.hpp"
#include "channels_internal.hpp"
#include "files_io.hpp"
#include "output_writer.hpp"
#include "runtime_error.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class output_writer : public testing::Test {
  protected:
    temp_dir folder;
    std::string path = folder.file("out.map");
    void TearDown() override { close_all(); }
};

// Bytes that tell every position apart: lines numbered from from on.
std::string numbered_lines(std::size_t size, int from = 0) {
    std::string bytes;
    for (int n = from; bytes.size() < size; ++n) bytes += "line " + std::to_string(n) + "\r\n";
    bytes.resize(size);
    return bytes;
}

long long size_of(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

constexpr std::size_t block = output_block_size;
// The blocks written at once before the writer thread starts.
constexpr std::size_t first = blocks_before_writer;

TEST_F(output_writer, a_small_output_starts_no_thread) {
    std::string bytes = numbered_lines(first * block + block + 100);
    open_output(2, path);
    // The first blocks are written at once, as without a writer.
    write_channel(2, bytes.substr(0, first * block));
    EXPECT_FALSE(output_writer_running());
    EXPECT_EQ(size_of(path), static_cast<long long>(first * block));
    write_channel(2, bytes.substr(first * block));
    EXPECT_TRUE(output_writer_running());
    close_all();
    EXPECT_FALSE(output_writer_running());
    EXPECT_EQ(read_file(path), bytes);
    // Each run starts anew: a second small output starts none either.
    open_output(2, path);
    write_channel(2, bytes.substr(0, first * block));
    EXPECT_FALSE(output_writer_running());
}

TEST_F(output_writer, a_device_is_written_at_once) {
    if (!path_exists("/dev/null")) GTEST_SKIP() << "no /dev/null";
    std::int64_t writes = file_write_calls;
    open_output(2, "/dev/null");
    write_channel(2, numbered_lines(200 * block));
    EXPECT_FALSE(output_writer_running());
    close_all();
    EXPECT_EQ(file_write_calls - writes, 200);
}

// Far more blocks than the ring holds, printed in pieces of every size and made in place: the
// file gets every byte once, in order, with one write call per 2048 bytes; the length asked
// counts every byte printed so far, the buffer's bytes written first with a call of their own.
TEST_F(output_writer, every_block_goes_out_once_and_in_order) {
    std::string bytes = numbered_lines(3 << 20);
    std::mt19937 random(5);
    std::int64_t writes = file_write_calls, calls = 0;
    open_output(2, path);
    std::size_t at = 0, in_buffer = 0, next_look = 0;
    while (at < bytes.size()) {
        std::size_t size = std::min<std::size_t>(random() % 3000, bytes.size() - at);
        if (size <= output_room_size && random() % 2 == 0) {
            std::memcpy(output_room(2), bytes.data() + at, size);
            output_taken(2, size);
        } else {
            write_channel(2, std::string_view(bytes).substr(at, size));
        }
        at += size;
        calls += static_cast<std::int64_t>((in_buffer + size) / block);
        in_buffer = (in_buffer + size) % block;
        if (at >= next_look) {
            EXPECT_EQ(file_length(2), static_cast<std::int64_t>(at));
            EXPECT_EQ(file_position(2), static_cast<std::int64_t>(at));
            calls += in_buffer > 0 ? 1 : 0;
            in_buffer = 0;
            next_look = at + 400000;
        }
    }
    EXPECT_TRUE(output_writer_running());
    close_all();
    calls += in_buffer > 0 ? 1 : 0;
    EXPECT_EQ(read_file(path), bytes);
    EXPECT_EQ(file_write_calls - writes, calls);
}

TEST_F(output_writer, a_move_of_the_output_waits_for_the_blocks_before_it) {
    std::string bytes = numbered_lines((first + 200) * block + 77);
    open_output(2, path);
    write_channel(2, bytes);
    ASSERT_TRUE(output_writer_running());
    // Back into the first blocks, over bytes the writer was handed a moment ago, and on.
    set_file_position(2, 5000);
    write_channel(2, "XY");
    set_file_position(2, static_cast<std::int64_t>(bytes.size()));
    std::string more = numbered_lines(100 * block, 900000);
    write_channel(2, more);
    close_all();
    std::string expected = bytes + more;
    expected.replace(5000, 2, "XY");
    EXPECT_EQ(read_file(path), expected);
}

// Two outputs written by turns share the ring: each file gets its own bytes in order.
TEST_F(output_writer, two_outputs_by_turns) {
    std::string a = numbered_lines((first + 100) * block + 11),
                b = numbered_lines((first + 120) * block + 5, 70000);
    std::string second = folder.file("second.map");
    open_output(2, path);
    open_output(3, second);
    std::mt19937 random(9);
    std::size_t at_a = 0, at_b = 0;
    while (at_a < a.size() || at_b < b.size()) {
        std::size_t size = random() % 5000;
        std::string& bytes = random() % 2 ? a : b;
        std::size_t& at = &bytes == &a ? at_a : at_b;
        size = std::min(size, bytes.size() - at);
        write_channel(&bytes == &a ? 2 : 3, std::string_view(bytes).substr(at, size));
        at += size;
    }
    close_all();
    EXPECT_EQ(read_file(path), a);
    EXPECT_EQ(read_file(second), b);
}

// Held bytes wait in the channel while the writer writes what came before them; they go out as
// they stand, or without their first line, when released, and as they stand when closing.
TEST_F(output_writer, held_output_keeps_its_rules) {
    std::string before = numbered_lines((first + 100) * block + 300);
    std::string held = "{\r\n" + numbered_lines(6000, 5000);
    std::string after = numbered_lines(50 * block, 10000);
    open_output(2, path);
    write_channel(2, before);
    ASSERT_TRUE(output_writer_running());
    hold_output(2, 65536);
    write_channel(2, held);
    release_output_after_first_line(2);
    write_channel(2, after);
    hold_output(2, 65536);
    write_channel(2, held);
    close_all();
    EXPECT_EQ(read_file(path), before + held.substr(3) + after + held);
}

// The message and exit status of a stop with the number, and its cause.
std::string stop_text(int number, const std::string& cause) {
    char text[64];
    std::snprintf(text, sizeof text, "VORTALINE Runtime Error %c%03d", number < 0 ? '-' : ' ',
                  std::abs(number));
    return "^" + std::string(text) + "\n" + cause + "\n$";
}

// An error stop of the conversion after many blocks: every block handed over, then what the
// channel holds, held bytes too, as without a writer.
TEST_F(output_writer, an_error_stop_writes_every_block_handed_over_then_the_channel) {
    std::string bytes = numbered_lines((first + 300) * block + 1234);
    std::string held = "{\r\n// waits\r\n";
    EXPECT_EXIT(
        {
            open_output(2, path);
            write_channel(2, bytes);
            hold_output(2, 65536);
            write_channel(2, held);
            runtime_error(2, "a number too large");
        },
        testing::ExitedWithCode(2), stop_text(2, "a number too large"));
    EXPECT_EQ(read_file(path), bytes + held);
}

// Runs the statement in a child whose files may grow to limit bytes; SIGXFSZ is ignored there,
// as the programs ignore it.
void with_size_limit(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit fsize{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) std::exit(99);
}

const std::string part_of_a_block =
    "the file system took only part of a block \\(the disk is full or the file size limit is "
    "reached\\)";

// A block the writer cannot write is the stop, with its number and words, wherever the
// conversion is when it learns of it: at a later hand-over, closing, or a stop of its own that
// came after the block was handed over. The file holds exactly the bytes before the failing call.
TEST_F(output_writer, a_failed_block_is_the_stop_and_nothing_after_it_is_written) {
    struct row {
        const char* what;
        rlim_t limit;
        int then; // 0: write on and close; 1: stop with error 2 right after; 2: hold, then close
        std::string cause;
    };
    const row rows[] = {
        {"at a block's end", (first + 40) * block, 0, "File too large"},
        {"inside a block", (first + 40) * block + 1000, 0, part_of_a_block},
        {"after the ring went round", (first + 150) * block, 0, "File too large"},
        {"before a stop of the conversion", (first + 150) * block, 1, "File too large"},
        {"before held bytes", (first + 190) * block + 5, 2, part_of_a_block},
    };
    std::string bytes = numbered_lines((first + 200) * block + 99);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EXIT(
            {
                with_size_limit(r.limit);
                open_output(2, path);
                write_channel(2, bytes);
                if (r.then == 1) runtime_error(2, "a number too large");
                if (r.then == 2) {
                    hold_output(2, 65536);
                    write_channel(2, "{\r\n// waits\r\n");
                }
                if (r.then == 0) write_channel(2, numbered_lines(30 * block));
                close_all();
                std::exit(0);
            },
            testing::ExitedWithCode(228), stop_text(-28, "writing " + path + ": " + r.cause));
        EXPECT_EQ(read_file(path), bytes.substr(0, r.limit));
    }
}

// The threads of this process, by their ids.
std::set<std::string> threads() {
    std::set<std::string> ids;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return ids;
    while (dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ids.insert(entry->d_name);
    closedir(tasks);
    return ids;
}

// The signals a thread blocks, from its status in /proc.
std::uint64_t blocked_signals(const std::string& thread) {
    std::ifstream status("/proc/self/task/" + thread + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}

bool blocks(std::uint64_t mask, int signal) {
    return (mask >> (signal - 1) & 1) != 0;
}

// Signals are the main thread's: the writer blocks every one that can be blocked, the main
// thread's mask stays as it was.
TEST_F(output_writer, the_writer_blocks_every_signal) {
    if (!path_exists("/proc/self/task")) GTEST_SKIP() << "no /proc here";
    // A sanitizer's runtime may start a thread of its own with the first thread of the
    // process: a thread made and ended first lets it, so that the writer is the one new thread.
    std::thread([] {}).join();
    std::set<std::string> before = threads();
    std::string self = std::to_string(gettid());
    std::uint64_t main_mask = blocked_signals(self);
    open_output(2, path);
    write_channel(2, numbered_lines((first + 100) * block));
    ASSERT_TRUE(output_writer_running());
    std::vector<std::string> started;
    for (const std::string& id : threads())
        if (!before.count(id)) started.push_back(id);
    ASSERT_EQ(started.size(), 1u);
    std::uint64_t mask = blocked_signals(started[0]);
    // The standard signals and the real-time ones; 32 and 33 are the C library's own, which
    // it lets no thread block.
    for (int signal = 1; signal <= 31; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) continue;
        EXPECT_TRUE(blocks(mask, signal)) << "signal " << signal;
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        EXPECT_TRUE(blocks(mask, signal)) << "signal " << signal;
    EXPECT_EQ(blocked_signals(self), main_mask);
    close_all();
    EXPECT_EQ(threads(), before);
}

} // namespace
