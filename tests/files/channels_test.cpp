#include "channels.hpp"
#include "channels_internal.hpp"
#include "files_io.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace std::string_literals;

namespace {

class channels : public testing::Test {
  protected:
    temp_dir folder;
    void TearDown() override { close_all(); }

    // Every line of the file, read as the converters read: until end_of_file.
    std::vector<std::string> read_all(const std::string& bytes) {
        std::string path = folder.file("in.txt");
        write_file(path, bytes);
        std::vector<std::string> lines;
        open_input(1, path);
        while (!end_of_file(1)) lines.push_back(read_line(1));
        close_all();
        return lines;
    }
};

std::string run_of(std::size_t n, char c = 'x') {
    return std::string(n, c);
}

long long size_of(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

struct read_row {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(channels, lines_end_at_lf_and_one_cr_before_it_goes) {
    const read_row rows[] = {
        // clang-format off
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb\r\n\x1A", {"a", "b"}}, // one final Ctrl+Z ends the data
        {"a\nb\n", {"a", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\rb\r\n", {"a\rb"}}, // a lone CR stays in the line
        {"a\r\r\n", {"a\r"}},
        {"\ra\r\n", {"\ra"}},
        {"a\x1A\r\n", {"a\x1A"}},
        {"a\r\n\x1A" "b\r\n", {"a", "\x1A" "b"}}, // a Ctrl+Z with bytes after it is data
        {"a\r\n\x1A\n", {"a", "\x1A"}},
        {"ab\0cd\r\n"s, {"ab"}}, // cut at the first NUL
        {"\0\r\n"s, {""}},
        {"a\0\rb\0c\n"s, {"a"}},
        {"\xFF\x80\t \x7F\r\n", {"\xFF\x80\t \x7F"}}, // bytes are never translated
        {run_of(300) + "\n", {run_of(261), run_of(39)}},
        {run_of(261) + "\n", {run_of(261), ""}},
        {run_of(260) + "\r\n", {run_of(260), ""}}, // the CR is the 261st byte
        {run_of(260) + "\ry\n", {run_of(260), "y"}},
        {run_of(259) + "\r\n", {run_of(259)}},
        {run_of(522) + "\r\n", {run_of(261), run_of(261), ""}},
        {run_of(261), {run_of(261)}}, // a full piece needs no LF after it
        {"", {}},
        {"\x1A", {}},
        // The file ends inside its last line: the line is read as if an LF followed it.
        {"a\r\nb", {"a", "b"}},
        {"a\r", {"a"}},
        {"\r", {""}},
        {"a\x1A", {"a"}},       // a final Ctrl+Z is not part of the line
        {"a\r\x1A", {"a"}},     // the Ctrl+Z first, then the CR before it
        {"a\x1A\r", {"a\x1A"}}, // a Ctrl+Z that is not the last byte is data
        {"\x1A\x1A", {"\x1A"}},
        {"a\0b"s, {"a"}},
        {"a\r\n\0"s, {"a", ""}},
        {run_of(262), {run_of(261), "x"}},
        {run_of(261) + "\x1A", {run_of(261)}},
        // 261 bytes come back at once, without a look at what follows them.
        {run_of(260) + "\x1A", {run_of(260) + "\x1A"}},
        {run_of(260) + "\r", {run_of(260)}},
        // clang-format on
    };
    for (const auto& row : rows)
        EXPECT_EQ(read_all(row.bytes), row.lines) << visible_bytes(row.bytes);
}

TEST_F(channels, lines_cross_the_buffer_edges) {
    std::string bytes;
    std::vector<std::string> lines;
    for (int i = 0; bytes.size() < 20000; ++i) {
        std::string line;
        for (int k = 0; k < i % 259; ++k) line += static_cast<char>(0x20 + (i * 7 + k) % 0xDF);
        lines.push_back(line);
        bytes += line + (i % 3 == 0 ? "\n" : "\r\n");
    }
    EXPECT_EQ(read_all(bytes), lines);
}

TEST_F(channels, a_final_ctrl_z_at_the_buffer_edge) {
    // 2047 bytes of lines put a Ctrl+Z last in the first block, 2048 put it first in the next.
    std::string block;
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i) {
        block += run_of(98, 'a') + "\r\n";
        lines.push_back(run_of(98, 'a'));
    }
    lines.push_back(run_of(45));
    std::string last_in_block = block + run_of(45) + "\r\n" + "\x1A";
    std::string first_in_next = block + run_of(46) + "\r\n" + "\x1A";
    ASSERT_EQ(last_in_block.size(), 2048u);
    EXPECT_EQ(read_all(last_in_block), lines);
    EXPECT_EQ(read_all(last_in_block + "z\r\n"), [&] {
        auto more = lines;
        more.push_back("\x1Az");
        return more;
    }());
    lines.back() = run_of(46);
    EXPECT_EQ(read_all(first_in_next), lines);
}

TEST_F(channels, position_saved_and_restored_reads_the_line_again) {
    std::string path = folder.file("in.txt");
    write_file(path, "ab\r\ncd\r\nef\r\n");
    open_input(1, path);
    EXPECT_EQ(file_position(1), 0);
    EXPECT_EQ(read_line(1), "ab");
    std::int64_t saved = file_position(1);
    EXPECT_EQ(saved, 4);
    EXPECT_EQ(read_line(1), "cd");
    set_file_position(1, saved);
    EXPECT_EQ(file_position(1), 4);
    EXPECT_EQ(read_line(1), "cd");
    EXPECT_EQ(read_line(1), "ef");
    EXPECT_TRUE(end_of_file(1));
    set_file_position(1, saved);
    EXPECT_FALSE(end_of_file(1)); // judged from the restored position
    EXPECT_EQ(read_line(1), "cd");
    set_file_position(1, 0);
    EXPECT_EQ(read_line(1), "ab");
}

TEST_F(channels, position_restored_across_blocks) {
    std::string path = folder.file("in.txt");
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    write_file(path, bytes);
    open_input(1, path);
    std::vector<std::int64_t> positions;
    std::vector<std::string> lines;
    while (!end_of_file(1)) {
        positions.push_back(file_position(1));
        lines.push_back(read_line(1));
    }
    for (std::size_t i : {150u, 3u, 199u, 0u, 120u}) {
        set_file_position(1, positions[i]);
        EXPECT_EQ(read_line(1), lines[i]);
        EXPECT_EQ(file_position(1), i + 1 < positions.size()
                                        ? positions[i + 1]
                                        : static_cast<std::int64_t>(bytes.size()));
    }
}

TEST_F(channels, file_length_does_not_disturb_reading) {
    std::string empty = folder.file("empty.txt");
    write_file(empty, "");
    open_input(1, empty);
    EXPECT_EQ(file_length(1), 0);
    EXPECT_TRUE(end_of_file(1));

    std::string path = folder.file("in.txt");
    std::string bytes = "ab\r\n" + run_of(3000) + "\r\ncd\r\n";
    write_file(path, bytes);
    open_input(2, path);
    EXPECT_EQ(file_length(2), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(read_line(2), "ab");
    EXPECT_EQ(file_length(2), static_cast<std::int64_t>(bytes.size())); // bytes still buffered
    EXPECT_EQ(file_position(2), 4);
    EXPECT_EQ(read_line(2), run_of(261));
    EXPECT_EQ(file_length(2), static_cast<std::int64_t>(bytes.size()));
    std::string rest;
    while (!end_of_file(2)) rest += read_line(2) + "|";
    EXPECT_EQ(rest.size(), 3000 - 261 + 11 + 3u);
    EXPECT_EQ(rest.substr(rest.size() - 3), "cd|");

    EXPECT_EQ(file_length(50), 0); // free
    EXPECT_EQ(file_position(50), 0);
    EXPECT_EQ(file_length(100), 0);
    EXPECT_EQ(file_position(-1), 0);
}

TEST_F(channels, writing_keeps_every_byte_and_empties_the_old_file) {
    std::string path = folder.file("out.map");
    write_file(path, run_of(5000, 'o'));
    std::string all_bytes;
    for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
    open_output(2, path);
    EXPECT_EQ(size_of(path), 0); // emptied before anything is written
    write_channel(2, all_bytes);
    write_channel(2, "");
    write_channel(2, run_of(4000, 'w'));
    EXPECT_EQ(file_length(2), 256 + 4000); // the buffer is written first
    EXPECT_EQ(file_position(2), 256 + 4000);
    write_channel(2, "\r\nend\r\n");
    close_all();
    EXPECT_EQ(read_file(path), all_bytes + run_of(4000, 'w') + "\r\nend\r\n");
}

TEST_F(channels, an_output_position_moves_the_next_write) {
    std::string path = folder.file("out.map");
    open_output(2, path);
    write_channel(2, "abcdef");
    set_file_position(2, 2);
    write_channel(2, "XY");
    EXPECT_EQ(file_position(2), 4);
    close_all();
    EXPECT_EQ(read_file(path), "abXYef");
}

TEST_F(channels, the_file_system_is_called_once_per_2048_bytes) {
    std::string in = folder.file("in.txt");
    std::string bytes;
    while (bytes.size() < 100000) bytes += run_of(47, 'r') + "\r\n";
    write_file(in, bytes);
    std::string out = folder.file("out.txt");
    std::int64_t blocks = static_cast<std::int64_t>((bytes.size() + 2047) / 2048);

    std::int64_t reads = file_read_calls, writes = file_write_calls;
    open_input(1, in);
    open_output(2, out);
    EXPECT_EQ(file_length(1), static_cast<std::int64_t>(bytes.size()));
    do {
        std::string line = read_line(1);
        write_channel(2, line);
        write_channel(2, "\r\n");
    } while (!end_of_file(1));
    close_all();
    EXPECT_EQ(file_read_calls - reads, blocks + 1); // one more finds the end
    EXPECT_EQ(file_write_calls - writes, blocks);
    EXPECT_EQ(read_file(out), bytes);
}

// Bytes made in place at output_room and counted with output_taken reach the file as the same
// bytes given to write_channel would, with the same write calls: random sizes up to the room,
// bytes past the counted ones scribbled over, and writes that end one byte before, at and one
// byte after a 2048-byte border; every full block is handed over at once.
TEST_F(channels, bytes_made_in_place_go_out_as_written_bytes) {
    struct step {
        std::size_t size; // the size of a write, or
        bool to_border;   // writes up to the next border and past_border bytes more
        int past_border;  // (-1, 0 or 1)
    };
    std::mt19937 random(17);
    std::vector<step> steps;
    for (int n = 0; n < 3000; ++n) steps.push_back({random() % (output_room_size + 1), false, 0});
    for (int past : {-1, 0, 1, 0, 1, -1, 0}) steps.push_back({0, true, past});
    auto write_all = [&](bool in_place, const std::string& path) {
        std::mt19937 bytes_random(19);
        std::int64_t writes = file_write_calls;
        std::size_t total = 0, target = 0;
        open_output(2, path);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            std::size_t size = steps[k].size;
            if (steps[k].to_border) {
                if (target == 0) {
                    target = (total / 2048 + 1) * 2048 + steps[k].past_border;
                    if (target <= total) target += 2048;
                }
                size = std::min(target - total, output_room_size);
                if (total + size < target)
                    --k; // the rest in the next write
                else
                    target = 0;
            }
            std::string bytes;
            for (std::size_t b = 0; b < size; ++b) bytes += static_cast<char>(bytes_random());
            if (in_place && k % 3 != 0) {
                char* room = output_room(2);
                std::memset(room, '#', output_room_size); // may be overwritten past the count
                std::memcpy(room, bytes.data(), size);
                output_taken(2, size);
            } else {
                write_channel(2, bytes);
            }
            total += size;
            // Every full block was handed over at once: the file holds it once the writer
            // thread has caught up.
            wait_for_output();
            EXPECT_EQ(size_of(path), static_cast<long long>(total / 2048 * 2048)) << "write " << k;
        }
        close_all();
        return file_write_calls - writes;
    };
    std::string by_writes = folder.file("writes.out"), in_place = folder.file("in_place.out");
    std::int64_t write_calls = write_all(false, by_writes);
    EXPECT_EQ(write_all(true, in_place), write_calls);
    EXPECT_EQ(read_file(in_place), read_file(by_writes));
    EXPECT_GT(size_of(in_place), 100000);
}

TEST_F(channels, thirty_two_files_at_once) {
    std::string path = folder.file("in.txt");
    write_file(path, "a\r\n");
    for (int channel = 99; channel > 67; --channel) open_input(channel, path);
    for (int channel = 68; channel < 100; ++channel) EXPECT_EQ(read_line(channel), "a");
    close_all();
    open_input(0, path); // close_all freed every slot and record
    EXPECT_EQ(read_line(0), "a");
}

} // namespace
