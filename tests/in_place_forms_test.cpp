// The forms that work in the caller's storage: read_line_into and trim_spaces_view give what
// read_line and trim_spaces give, without allocating.
#include "channels.hpp"
#include "strings.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

TEST(trim_spaces_view, gives_the_bytes_of_trim_spaces_inside_the_text) {
    // The s suffix keeps the zero byte inside its text; as a plain C string it would end after the
    // first space.
    const std::string texts[] = {
        "  room  ", "\troom ", "a  b", "     ", "", " ", "\r x \r", " \0 "s, "x", "  x", "x  ",
    };
    for (const std::string& text : texts) {
        std::string_view view = trim_spaces_view(text);
        EXPECT_EQ(std::string(view), trim_spaces(text)) << "text [" << text << "]";
        // An empty view may point anywhere, even nowhere, so only one with bytes is held to the
        // bounds of the text.
        if (!view.empty()) {
            EXPECT_GE(view.data(), text.data());
            EXPECT_LE(view.data() + view.size(), text.data() + text.size());
        }
    }
}

class read_line_into_test : public testing::Test {
  protected:
    temp_dir folder;
    // Closes channel 1 also when a test leaves it open, as the storage test does, and runs before
    // the folder member is destroyed.
    void TearDown() override { close_all(); }

    // Writes the bytes to a file and collects its lines through one of the two forms. Closing at
    // the end lets the next call open channel 1 again.
    std::vector<std::string> lines_by(bool into, const std::string& bytes) {
        std::string path = folder.file("in.txt");
        write_file(path, bytes);
        open_input(1, path);
        std::vector<std::string> lines;
        std::string line = "stale bytes that the next line must replace entirely";
        while (!end_of_file(1)) {
            if (into) {
                read_line_into(1, line);
                lines.push_back(line);
            } else {
                lines.push_back(read_line(1));
            }
        }
        close_all();
        return lines;
    }
};

TEST_F(read_line_into_test, gives_the_lines_of_read_line) {
    // The fixed seed gives the same mixed file on every run, so a failure can be repeated.
    std::mt19937 random(31);
    std::vector<std::string> files = {
        "a\r\nb\r\n",
        "a\r\nb\r\n\x1a",
        "\r\n\n\r\r\n",
        "x\0y\r\nz\r\n"s,
        std::string(300, 'p') + "\r\n" + std::string(261, 'q') + "\n" + std::string(260, 'r') +
            "\r\n",
    };
    std::string mixed;
    for (int i = 0; i < 500; ++i) {
        // Lengths run from 0 to 279, on both sides of 261. Neighbouring lines use different
        // letters, so bytes left over from the line before would show.
        mixed += std::string(random() % 280, static_cast<char>('a' + i % 26));
        if (random() % 10 == 0) mixed += '\0';
        mixed += random() % 2 ? "\r\n" : "\n";
    }
    files.push_back(mixed);
    for (const std::string& bytes : files) EXPECT_EQ(lines_by(true, bytes), lines_by(false, bytes));
}

TEST_F(read_line_into_test, reuses_the_storage_of_the_string) {
    std::string bytes;
    // Lengths go 0, 3, ... 297 and start again at i = 100. From i = 88 to 99, and again from 188
    // to 199, they are 264 to 297.
    for (int i = 0; i < 200; ++i) bytes += std::string(i * 3 % 300, 'w') + "\r\n";
    std::string path = folder.file("in.txt");
    write_file(path, bytes);
    open_input(1, path);
    std::string line;
    // The room must be reserved before the pointer is taken: growing past the capacity later would
    // move the bytes and change data().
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
