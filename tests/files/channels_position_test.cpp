// Moving the read position back: a target among the buffered bytes is served from the buffer
// without calling the file system, and every target gives the same lines as reading from it.
#include "channels.hpp"
#include "channels_internal.hpp"
#include "files_io.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class channel_positions : public testing::Test {
  protected:
    temp_dir folder;
    void TearDown() override { close_all(); }

    std::string input(const std::string& bytes) {
        std::string path = folder.file("in.txt");
        write_file(path, bytes);
        return path;
    }
};

// The lines of a file and the position where each begins, as read straight through.
struct line_map {
    std::vector<std::string> lines;
    std::vector<std::int64_t> starts;
};

line_map map_lines(const std::string& path) {
    line_map map;
    open_input(1, path);
    while (!end_of_file(1)) {
        map.starts.push_back(file_position(1));
        map.lines.push_back(read_line(1));
    }
    close_all();
    return map;
}

// Lines of 1 to 300 bytes, some with CR, so that many cross the 2048-byte block edges and some
// come in pieces of 261 bytes.
std::string mixed_lines(std::mt19937& random, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += std::string(random() % 300, static_cast<char>('a' + i % 26));
        bytes += random() % 2 ? "\r\n" : "\n";
    }
    return bytes;
}

TEST_F(channel_positions, a_look_ahead_inside_the_buffer_calls_nothing) {
    // Lines of 64 bytes fill each block exactly, so no look-ahead leaves the block it began in.
    std::string bytes;
    for (int i = 0; i < 2048; ++i)
        bytes += std::string(62, static_cast<char>('a' + i % 26)) + "\r\n";
    std::string path = input(bytes);
    std::int64_t blocks = static_cast<std::int64_t>(bytes.size() / 2048);

    std::int64_t reads = file_read_calls;
    open_input(1, path);
    int lines = 0;
    while (!end_of_file(1)) {
        std::string line = read_line(1);
        EXPECT_EQ(line, std::string(62, static_cast<char>('a' + lines % 26)));
        ++lines;
        if (end_of_file(1)) break;
        std::int64_t saved = file_position(1);
        std::string ahead = read_line(1);
        set_file_position(1, saved);
        EXPECT_EQ(file_position(1), saved);
    }
    close_all();
    EXPECT_EQ(lines, 2048);
    EXPECT_EQ(file_read_calls - reads, blocks + 1); // one more finds the end
}

TEST_F(channel_positions, a_look_ahead_after_every_line_reads_the_same_lines) {
    std::mt19937 random(77);
    std::string path = input(mixed_lines(random, 400));
    line_map map = map_lines(path);

    open_input(1, path);
    for (std::size_t i = 0; i < map.lines.size(); ++i) {
        ASSERT_EQ(read_line(1), map.lines[i]) << "line " << i;
        if (i + 1 == map.lines.size()) break;
        std::int64_t saved = file_position(1);
        ASSERT_EQ(saved, map.starts[i + 1]);
        std::int64_t before = file_read_calls;
        ASSERT_EQ(read_line(1), map.lines[i + 1]);
        bool refilled = file_read_calls != before;
        before = file_read_calls;
        set_file_position(1, saved);
        ASSERT_EQ(file_position(1), saved);
        ASSERT_FALSE(end_of_file(1));
        ASSERT_EQ(read_line(1), map.lines[i + 1]) << "line " << i + 1 << " read again";
        // Back inside the buffer nothing is read; back before it, the block is read again.
        if (!refilled) {
            EXPECT_EQ(file_read_calls, before) << "line " << i + 1;
        }
        set_file_position(1, saved);
    }
    EXPECT_TRUE(end_of_file(1));
}

TEST_F(channel_positions, jumps_to_any_line_start_read_that_line) {
    std::mt19937 random(78);
    std::vector<std::string> files = {
        mixed_lines(random, 300),
        // A Ctrl+Z as the last byte of the first block, followed by more lines: it is data.
        std::string(2045, 'x') + "\r\n\x1a" + "b\r\nc\r\n",
        // A final Ctrl+Z after the last line, as the first byte of a block.
        std::string(2046, 'y') + "\r\n\x1a",
    };
    for (const std::string& bytes : files) {
        std::string path = input(bytes);
        line_map map = map_lines(path);
        open_input(1, path);
        for (int jump = 0; jump < 2000; ++jump) {
            std::size_t i = random() % map.lines.size();
            set_file_position(1, map.starts[i]);
            ASSERT_EQ(read_line(1), map.lines[i]) << "line " << i;
            if (random() % 4 == 0) file_length(1); // gives up the buffer, not the position
            if (i + 1 < map.lines.size()) {
                ASSERT_FALSE(end_of_file(1));
                ASSERT_EQ(read_line(1), map.lines[i + 1]) << "line " << i + 1;
            } else {
                ASSERT_TRUE(end_of_file(1));
            }
        }
        close_all();
    }
}

TEST_F(channel_positions, the_end_of_the_buffered_bytes_is_a_target_too) {
    std::string first_block;
    for (int i = 0; i < 8; ++i) first_block += std::string(254, 'p') + "\r\n";
    std::string path = input(first_block + "q\r\n");
    open_input(1, path);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(read_line(1), std::string(254, 'p'));
    EXPECT_EQ(file_position(1), 2048); // the end of the first block
    set_file_position(1, 2048);
    EXPECT_EQ(read_line(1), "q");
    EXPECT_TRUE(end_of_file(1));
    set_file_position(1, 2048);
    EXPECT_FALSE(end_of_file(1));
    EXPECT_EQ(read_line(1), "q");
}

// The place an error stop names: the line of the file in which the last line read lies. The
// line of each line read straight through is known from the bytes; the count must follow every
// way the programs and the tests read: pieces of long lines, a last line without LF, a look-back
// to the start of the line read ahead (within a block and across a block's edge), a move to 0
// and moves anywhere else.
TEST_F(channel_positions, the_place_of_a_stop_is_the_line_of_the_file) {
    std::mt19937 random(23);
    std::string bytes = mixed_lines(random, 300) + std::string(280, 'z'); // no LF at the end
    std::string path = input(bytes);
    // The line of the file in which each line read straight through ends.
    line_map map = map_lines(path);
    std::vector<int> file_line;
    for (std::size_t i = 0; i < map.lines.size(); ++i) {
        std::int64_t end =
            i + 1 < map.starts.size() ? map.starts[i + 1] : static_cast<std::int64_t>(bytes.size());
        int lfs = 0;
        for (std::int64_t k = 0; k < end; ++k) lfs += bytes[k] == '\n';
        file_line.push_back(bytes[end - 1] == '\n' ? lfs : lfs + 1);
    }
    ASSERT_EQ(file_line.back(), 301);
    auto place = [&](std::size_t i) { return path + ", line " + std::to_string(file_line[i]); };

    open_input(1, path);
    EXPECT_EQ(input_place(), path); // nothing read yet
    for (std::size_t i = 0; i < map.lines.size(); ++i) {
        ASSERT_EQ(read_line(1), map.lines[i]);
        ASSERT_EQ(input_place(), place(i)) << "line " << i;
        // A look-ahead as brush2tri makes it: the line after is read and given back.
        if (i % 3 == 0 && i + 1 < map.lines.size()) {
            std::int64_t saved = file_position(1);
            ASSERT_EQ(read_line(1), map.lines[i + 1]);
            ASSERT_EQ(input_place(), place(i + 1));
            set_file_position(1, saved);
            ASSERT_EQ(input_place(), place(i)) << "after the look-back at line " << i;
        }
    }
    EXPECT_TRUE(end_of_file(1));
    // Moves the count cannot follow: the line is found in the file anew.
    for (std::size_t i : {120u, 7u, 250u, 0u, 299u}) {
        set_file_position(1, map.starts[i]);
        ASSERT_EQ(read_line(1), map.lines[i]);
        EXPECT_EQ(input_place(), place(i)) << "after a move to line " << i;
    }
    set_file_position(1, 0);
    EXPECT_EQ(input_place(), path);
    EXPECT_EQ(read_line(1), map.lines[0]);
    EXPECT_EQ(input_place(), place(0));
}

// No input open, no place; an output channel is never the place.
TEST_F(channel_positions, without_an_input_there_is_no_place) {
    EXPECT_EQ(input_place(), "");
    std::string out = folder.file("out.txt");
    ASSERT_TRUE(open_output(2, out));
    EXPECT_EQ(input_place(), "");
    open_input(5, input("a\nb\n"));
    read_line(5);
    EXPECT_EQ(input_place(), folder.file("in.txt") + ", line 1");
}

} // namespace
