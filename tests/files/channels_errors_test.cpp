#include "channels.hpp"
#include "channels_internal.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// The message and exit status of a stop with the number.
std::string stop_message(int number) {
    char text[64];
    std::snprintf(text, sizeof text, "VORTALINE Runtime Error %c%03d", number < 0 ? '-' : ' ',
                  std::abs(number));
    return text;
}

#define EXPECT_STOP(statement, number)                                                             \
    EXPECT_EXIT(statement, testing::ExitedWithCode((number)&0xFF), stop_message(number))

// The same with the whole of standard error: the message, then the cause line, a pattern
// (these tests name no program, so the line is the cause alone).
#define EXPECT_STOP_BECAUSE(statement, number, cause)                                              \
    EXPECT_EXIT(statement, testing::ExitedWithCode((number)&0xFF),                                 \
                "^" + stop_message(number) + "\n" + std::string(cause) + "\n$")

class channel_errors : public testing::Test {
  protected:
    temp_dir folder;
    void TearDown() override { close_all(); }
};

std::string run_of(std::size_t n, char c = 'x') {
    return std::string(n, c);
}

// The conversion loop of the programs: a header, then every line read copied with CR LF.
void copy_lines(const std::string& in, const std::string& out) {
    open_input(1, in);
    open_output(2, out);
    write_channel(2, "header\r\n");
    do {
        write_channel(2, read_line(1) + "\r\n");
    } while (!end_of_file(1));
    close_all();
    std::exit(0);
}

struct unfinished_row {
    std::string bytes;
    std::string output; // what the output file holds at the end or after the stop
    int status;         // 0 for the normal end, 62 for the stop
};

// A file that ends inside its last line: that line is read as if an LF followed it, after a
// triangle line, a name line, a comment, a 261-byte piece, a lone CR, a final Ctrl+Z or a NUL.
// Only with not a byte to read does the loop stop with 62, after the output so far.
TEST_F(channel_errors, a_last_line_without_lf_is_read_and_no_line_at_all_stops_with_62) {
    std::string pieces;
    for (int i = 0; i < 19; ++i) pieces += run_of(261) + "\r\n";
    const unfinished_row rows[] = {
        {"Floor\r\n1 2 3 4 5 6 7 8 9", "header\r\nFloor\r\n1 2 3 4 5 6 7 8 9\r\n", 0},
        {"1 2 3 4 5 6 7 8 9\nWall", "header\r\n1 2 3 4 5 6 7 8 9\r\nWall\r\n", 0},
        {"Wall\nmade by hand", "header\r\nWall\r\nmade by hand\r\n", 0},
        {"a\r\n\0"s, "header\r\na\r\n\r\n", 0}, // a NUL after the last line is an empty line
        {"a\r\nb\0c"s, "header\r\na\r\nb\r\n", 0},
        {"a\r\n\x1A\x1A", "header\r\na\r\n\x1A\r\n", 0},
        {"a\r\nb\x1A", "header\r\na\r\nb\r\n", 0},
        {"a\r\n\x1A\r", "header\r\na\r\n\x1A\r\n", 0},
        {"a\r\nb\r", "header\r\na\r\nb\r\n", 0},
        {"\r", "header\r\n\r\n", 0},
        {run_of(300), "header\r\n" + run_of(261) + "\r\n" + run_of(39) + "\r\n", 0},
        {run_of(261), "header\r\n" + run_of(261) + "\r\n", 0},
        {run_of(5000), "header\r\n" + pieces + run_of(41) + "\r\n", 0}, // over a buffer
        {"", "header\r\n", 62},
        {"\x1A", "header\r\n", 62},
    };
    std::string in = folder.file("in.raw"), out = folder.file("out.map");
    for (const auto& row : rows) {
        write_file(in, row.bytes);
        if (row.status == 62)
            EXPECT_STOP_BECAUSE(copy_lines(in, out), 62, in + ": read past its end")
                << visible_bytes(row.bytes);
        else
            EXPECT_EXIT(copy_lines(in, out), testing::ExitedWithCode(0), "^$")
                << visible_bytes(row.bytes);
        EXPECT_EQ(visible_bytes(read_file(out)), visible_bytes(row.output))
            << visible_bytes(row.bytes);
    }
}

TEST_F(channel_errors, reading_after_the_end_stops_with_62) {
    std::string in = folder.file("in.raw");
    write_file(in, "a\r\n");
    EXPECT_STOP_BECAUSE(
        {
            open_input(1, in);
            read_line(1);
            if (end_of_file(1)) read_line(1);
        },
        62, in + ": read past its end");
}

TEST_F(channel_errors, a_full_device_stops_with_minus_28) {
    if (!path_exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::string out = folder.file("full.map");
    ASSERT_EQ(symlink("/dev/full", out.c_str()), 0);
    EXPECT_STOP_BECAUSE(
        {
            open_output(2, out);
            write_channel(2, run_of(2048));
        },
        -28, "writing " + out + ": No space left on device");
    // Output still buffered at the end must not fail silently.
    EXPECT_STOP_BECAUSE(
        {
            open_output(2, out);
            write_channel(2, "small");
            close_all();
            std::exit(0);
        },
        -28, "writing " + out + ": No space left on device");
    // A stop for another reason still says that the output did not reach its file.
    std::string in = folder.file("in.raw");
    write_file(in, "");
    EXPECT_EXIT(
        {
            open_input(1, in);
            open_output(2, out);
            write_channel(2, "small");
            read_line(1);
        },
        testing::ExitedWithCode(228),
        stop_message(62) + "\n.*in.raw: read past its end\n" + stop_message(-28) +
            "\n.*full.map: No space left on device\n");
}

// Runs the statement in a child whose files may grow to limit bytes; SIGXFSZ is ignored there,
// as the programs ignore it.
void with_size_limit(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit fsize{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) std::exit(99);
}

TEST_F(channel_errors, a_file_size_limit_stops_with_minus_28) {
    std::string out = folder.file("out.map");
    std::string bytes;
    for (int i = 0; bytes.size() < 5000; ++i) bytes += std::to_string(i) + "\r\n";
    // The second block is cut short at the limit.
    EXPECT_STOP_BECAUSE(
        {
            with_size_limit(3000);
            open_output(2, out);
            write_channel(2, bytes);
        },
        -28,
        "writing " + out +
            ": the file system took only part of a block \\(the disk is full or the file size "
            "limit is reached\\)");
    EXPECT_EQ(read_file(out), bytes.substr(0, 3000));
    // The limit reached exactly; the last bytes fail when the channel is closed.
    EXPECT_STOP_BECAUSE(
        {
            with_size_limit(4096);
            open_output(2, out);
            write_channel(2, bytes.substr(0, 4100));
            close_all();
            std::exit(0);
        },
        -28, "writing " + out + ": File too large");
    EXPECT_EQ(read_file(out), bytes.substr(0, 4096));
}

TEST_F(channel_errors, other_failures_stop_with_minus_13) {
    std::string fifo = folder.file("pipe.map");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_STOP_BECAUSE(
        {
            std::signal(SIGPIPE, SIG_IGN);
            int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            open_output(2, fifo);
            close(reader);
            write_channel(2, run_of(2048)); // no reader left: EPIPE
        },
        -13, "writing .*/pipe.map: Broken pipe");

    std::string in = folder.file("in.raw"), out = folder.file("out.map");
    write_file(in, "a\r\n");
    EXPECT_STOP_BECAUSE(
        {
            open_input(1, in);
            set_file_position(1, -1);
        },
        -13, "moving in .*/in.raw: Invalid argument");
    EXPECT_STOP_BECAUSE(
        {
            open_input(1, in);
            write_channel(1, "x");
        },
        -13, "writing .*/in.raw: it is open for reading");
    EXPECT_STOP_BECAUSE(
        {
            open_output(2, out);
            read_line(2);
        },
        -13, "reading .*/out.map: it is open for writing");
    EXPECT_STOP_BECAUSE(
        {
            open_output(2, out);
            end_of_file(2);
        },
        -13, "reading .*/out.map: it is open for writing");
}

TEST_F(channel_errors, files_that_cannot_be_opened_stop_with_minus_24) {
    std::string in = folder.file("in.raw");
    write_file(in, "a\r\n");
    ASSERT_EQ(mkdir(folder.file("maps").c_str(), 0755), 0);
    EXPECT_STOP_BECAUSE(open_input(1, folder.file("none.raw")), -24,
                        "cannot open .*/none.raw: No such file or directory");
    // Wildcards are not expanded.
    EXPECT_STOP_BECAUSE(open_input(1, folder.file("IN*.RAW")), -24,
                        "cannot open .*/IN.*.RAW: No such file or directory");
    EXPECT_STOP(open_input(1, folder.file("in.r?w")), -24);
    EXPECT_STOP_BECAUSE(open_input(1, folder.file("maps")), -24,
                        "cannot open .*/maps: Is a directory");
    EXPECT_STOP_BECAUSE(open_input(1, ""), -24, "cannot open : No such file or directory");
    EXPECT_STOP_BECAUSE(open_output(2, folder.file("maps")), -24,
                        "cannot create .*/maps: Is a directory");
    EXPECT_STOP_BECAUSE(open_output(2, folder.file("none/out.map")), -24,
                        "cannot create .*/none/out.map: No such file or directory");
    // A NUL in the name is shown as a space.
    EXPECT_STOP_BECAUSE(open_output(2, folder.file("out.map\0x"s)), -24,
                        "cannot create .*/out.map x: No such file or directory");
    EXPECT_FALSE(path_exists(folder.file("out.map")));
}

TEST_F(channel_errors, a_file_nobody_may_write_is_read_only_also_for_root) {
    for (mode_t mode : {0444, 0400, 0}) {
        std::string out = folder.file("locked" + std::to_string(mode) + ".map");
        write_file(out, "keep me\r\n");
        ASSERT_EQ(chmod(out.c_str(), mode), 0);
        EXPECT_STOP_BECAUSE(open_output(2, out), -24,
                            "cannot create " + out + ": Permission denied")
            << mode;
        struct stat info;
        ASSERT_EQ(stat(out.c_str(), &info), 0);
        EXPECT_EQ(info.st_size, 9) << mode; // not emptied
    }
    // One write bit is enough.
    std::string out = folder.file("owner.map");
    write_file(out, "old\r\n");
    ASSERT_EQ(chmod(out.c_str(), 0644), 0);
    open_output(2, out);
    write_channel(2, "new\r\n");
    close_all();
    EXPECT_EQ(read_file(out), "new\r\n");
}

TEST_F(channel_errors, misused_channels) {
    std::string in = folder.file("in.raw");
    write_file(in, "a\r\n");
    // 21: a number outside 0 to 99.
    EXPECT_STOP_BECAUSE(read_line(100), 21, "channel 100 is outside 0 to 99");
    EXPECT_STOP_BECAUSE(read_line(-1), 21, "channel -1 is outside 0 to 99");
    EXPECT_STOP(write_channel(100, "x"), 21);
    EXPECT_STOP(set_file_position(100, 0), 21);
    EXPECT_STOP(end_of_file(-5), 21);
    EXPECT_STOP(open_input(100, in), 21);
    EXPECT_STOP(open_output(-1, folder.file("out.map")), 21);
    // 24: a channel that is not open.
    EXPECT_STOP_BECAUSE(read_line(7), 24, "channel 7 is not open");
    EXPECT_STOP(write_channel(7, "x"), 24);
    EXPECT_STOP(set_file_position(7, 0), 24);
    EXPECT_STOP_BECAUSE(end_of_file(0), 24, "channel 0 is not open");
    // 22: opening a channel that is open.
    EXPECT_STOP_BECAUSE(
        {
            open_input(1, in);
            open_input(1, in);
        },
        22, "channel 1 is open already");
    EXPECT_STOP(
        {
            open_input(1, in);
            open_output(1, folder.file("out.map"));
        },
        22);
    EXPECT_FALSE(path_exists(folder.file("out.map")));
    // -12: a 33rd file.
    EXPECT_STOP_BECAUSE(
        {
            for (int channel = 0; channel < 33; ++channel) open_input(channel, in);
        },
        -12, "cannot open .*/in.raw: 32 files are open already");
}

} // namespace
