// The forms that work in the caller's storage or in the channel's: read_line_into,
// read_line_view and trim_spaces_view give what read_line and trim_spaces give, without
// allocating.
#include "channels.hpp"
#include "channels_internal.hpp"
#include "strings.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

TEST(trim_spaces_view, gives_the_bytes_of_trim_spaces_inside_the_text) {
    const std::string texts[] = {
        "  room  ", "\troom ", "a  b", "     ", "", " ", "\r x \r", " \0 "s, "x", "  x", "x  ",
    };
    for (const std::string& text : texts) {
        std::string_view view = trim_spaces_view(text);
        EXPECT_EQ(std::string(view), trim_spaces(text)) << "text [" << text << "]";
        if (!view.empty()) {
            EXPECT_GE(view.data(), text.data());
            EXPECT_LE(view.data() + view.size(), text.data() + text.size());
        }
    }
}

enum class reading { by_read_line, into_a_string, as_a_view };

class read_line_into_test : public testing::Test {
  protected:
    temp_dir folder;
    void TearDown() override { close_all(); }

    std::vector<std::string> lines_by(reading way, const std::string& bytes) {
        std::string path = folder.file("in.txt");
        write_file(path, bytes);
        open_input(1, path);
        std::vector<std::string> lines;
        std::string line = "stale bytes that the next line must replace entirely";
        while (!end_of_file(1)) {
            switch (way) {
            case reading::by_read_line: lines.push_back(read_line(1)); break;
            case reading::into_a_string:
                read_line_into(1, line);
                lines.push_back(line);
                break;
            case reading::as_a_view: lines.emplace_back(read_line_view(1)); break;
            }
        }
        close_all();
        return lines;
    }

    // Files whose lines cross the 2048-byte blocks in every way: long pieces, CR, NUL, Ctrl+Z.
    static std::vector<std::string> files_to_read() {
        std::mt19937 random(31);
        std::vector<std::string> files = {
            "a\r\nb\r\n",
            "a\r\nb\r\n\x1a",
            "\r\n\n\r\r\n",
            "x\0y\r\nz\r\n"s,
            std::string(300, 'p') + "\r\n" + std::string(261, 'q') + "\n" + std::string(260, 'r') +
                "\r\n",
            std::string(2047, 's') + "\n" + std::string(2046, 't') + "\r\n" + "\x1a\n\x1a",
        };
        // A Ctrl+Z as the last byte of a block, then a line with a NUL: the end test moves that
        // byte to the buffer's start and reads the next block after it.
        files.push_back(std::string(2046, 'u') + "\n" + "\x1a\0zz\r\n"s + "after\0\n"s);
        // NULs anywhere: at a line's start and end, before its CR, in runs, across blocks.
        std::string nuls;
        for (int i = 0; i < 400; ++i) {
            std::size_t length = random() % 300;
            for (std::size_t k = 0; k < length; ++k) nuls += "ab\0\r"[random() % 4];
            nuls += '\n';
        }
        files.push_back(nuls);
        std::string mixed;
        for (int i = 0; i < 500; ++i) {
            mixed += std::string(random() % 280, static_cast<char>('a' + i % 26));
            if (random() % 10 == 0) mixed += '\0';
            if (random() % 10 == 0) mixed += '\r';
            mixed += random() % 2 ? "\r\n" : "\n";
        }
        files.push_back(mixed);
        return files;
    }
};

TEST_F(read_line_into_test, gives_the_lines_of_read_line) {
    for (const std::string& bytes : files_to_read())
        EXPECT_EQ(lines_by(reading::into_a_string, bytes), lines_by(reading::by_read_line, bytes));
}

TEST_F(read_line_into_test, the_view_gives_the_lines_of_read_line) {
    for (const std::string& bytes : files_to_read())
        EXPECT_EQ(lines_by(reading::as_a_view, bytes), lines_by(reading::by_read_line, bytes));
}

// The look-ahead of brush2tri: a line read as a view, then the position put back, gives the
// same line again, wherever the blocks end.
TEST_F(read_line_into_test, the_view_after_going_back_gives_the_same_line) {
    for (const std::string& bytes : files_to_read()) {
        std::vector<std::string> expected = lines_by(reading::by_read_line, bytes);
        std::string path = folder.file("in.txt");
        write_file(path, bytes);
        open_input(1, path);
        std::vector<std::string> lines;
        while (!end_of_file(1)) {
            std::int64_t before = file_position(1);
            std::string ahead(read_line_view(1));
            set_file_position(1, before);
            std::string again(read_line_view(1));
            ASSERT_EQ(again, ahead) << "at " << before;
            lines.push_back(again);
        }
        close_all();
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(read_line_into_test, reuses_the_storage_of_the_string) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += std::string(i * 3 % 300, 'w') + "\r\n";
    std::string path = folder.file("in.txt");
    write_file(path, bytes);
    open_input(1, path);
    std::string line;
    line.reserve(261);
    const char* storage = line.data();
    int count = 0;
    while (!end_of_file(1)) {
        read_line_into(1, line);
        ++count;
        EXPECT_EQ(line.data(), storage) << "line " << count;
    }
    EXPECT_GT(count, 200); // lines past 261 bytes come in two pieces
}

} // namespace
