// Output held back and what reading marks: bytes printed while an output channel holds wait in
// its side buffer, go out as they stand or without their first line, go out first when they
// would pass their limit, and are written by close_all as they stand; reads mark a line cut at
// a NUL and the pieces of a line longer than a read gives; the line numbers of the input.
#include "channels.hpp"
#include "channels_internal.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

class held_output : public testing::Test {
  protected:
    temp_dir folder;
    std::string path = folder.file("out.map");
    void SetUp() override { ASSERT_TRUE(open_output(2, path)); }
    void TearDown() override { close_all(); }
    std::string written() {
        close_all();
        return read_file(path);
    }
};

TEST_F(held_output, goes_out_as_it_stands_between_what_came_before_and_after) {
    write_channel(2, "before\r\n");
    hold_output(2, 100);
    EXPECT_TRUE(output_held(2));
    write_channel(2, "{\r\n");
    write_channel(2, "// held\r\n");
    release_output(2);
    EXPECT_FALSE(output_held(2));
    write_channel(2, "after\r\n");
    EXPECT_EQ(written(), "before\r\n{\r\n// held\r\nafter\r\n");
}

TEST_F(held_output, goes_out_without_its_first_line) {
    write_channel(2, "before\r\n");
    hold_output(2, 100);
    write_channel(2, "{\r\n// held\r\n// too\r\n");
    release_output_after_first_line(2);
    EXPECT_FALSE(output_held(2));
    write_channel(2, "after\r\n");
    EXPECT_EQ(written(), "before\r\n// held\r\n// too\r\nafter\r\n");
}

// At the limit the bytes still wait; one byte past it and the held ones go first, as they stand,
// the bytes that would pass it after them, and holding ends.
TEST_F(held_output, past_its_limit_goes_out_first) {
    hold_output(2, 10);
    write_channel(2, "{\r\n");
    write_channel(2, "1234567");
    EXPECT_TRUE(output_held(2));
    write_channel(2, "8");
    EXPECT_FALSE(output_held(2));
    write_channel(2, "9");
    release_output_after_first_line(2); // nothing is held any more: nothing is dropped
    EXPECT_EQ(written(), "{\r\n123456789");
}

// What still waits when the channels close, at an error stop for one, is written as it stands,
// across several blocks of the buffer.
TEST_F(held_output, is_written_by_close_all_as_it_stands) {
    write_channel(2, "before\r\n");
    hold_output(2, 65536);
    std::string held = "{\r\n";
    while (held.size() < 5000) held += "// a comment that waits\r\n";
    write_channel(2, held);
    EXPECT_EQ(read_file(path), ""); // nothing reached the file yet
    EXPECT_EQ(written(), "before\r\n" + held);
}

class read_marks_test : public testing::Test {
  protected:
    temp_dir folder;
    void TearDown() override { close_all(); }
    void open_with(const std::string& bytes) {
        write_file(folder.file("in.raw"), bytes);
        open_input(1, folder.file("in.raw"));
    }
};

struct marked_line {
    std::string line;
    unsigned marks;
    std::int64_t number;
};

// Every line read as the conversions read them, with the marks it leaves and its line number.
std::vector<marked_line> read_marked(bool views) {
    std::vector<marked_line> lines;
    while (!end_of_file(1)) {
        std::string line = views ? std::string(read_line_view(1)) : read_line(1);
        unsigned marks = read_marks(1) != 0 ? take_read_marks(1) : 0;
        lines.push_back({line, marks, line_number(1)});
    }
    return lines;
}

TEST_F(read_marks_test, pieces_and_nuls_are_marked_on_their_lines) {
    std::string long_line = std::string(300, 'a');
    std::string bytes =
        "plain\r\n" + long_line + "\r\nnul\0cut\r\n"s + std::string(261, 'b') + "\n" + "last";
    for (bool views : {true, false}) {
        close_all();
        open_with(bytes);
        std::vector<marked_line> lines = read_marked(views);
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0].marks, 0u);
        EXPECT_EQ(lines[0].number, 1);
        EXPECT_EQ(lines[1].line, std::string(261, 'a'));
        EXPECT_EQ(lines[1].marks, stopped_inside_line);
        EXPECT_EQ(lines[2].line, std::string(39, 'a'));
        EXPECT_EQ(lines[2].marks, later_piece);
        EXPECT_EQ(lines[1].number, 2);
        EXPECT_EQ(lines[2].number, 2);
        EXPECT_EQ(lines[3].line, "nul");
        EXPECT_EQ(lines[3].marks, cut_at_nul);
        EXPECT_EQ(lines[3].number, 3);
        // 261 bytes and then the LF: the LF alone is the rest of that line.
        EXPECT_EQ(lines[4].marks, stopped_inside_line);
        EXPECT_EQ(lines[5].line, "");
        EXPECT_EQ(lines[5].marks, later_piece);
        EXPECT_EQ(lines[5].number, 4);
        EXPECT_EQ(lines[6].line, "last");
        EXPECT_EQ(lines[6].marks, 0u);
        EXPECT_EQ(lines[6].number, 5);
    }
}

// A move of the read position gives back the marks of the reads it undoes: the look-back to a
// line read ahead finds them as they were before it, and a move into a line marks a later piece.
TEST_F(read_marks_test, a_move_sets_the_marks_anew) {
    open_with("{\r\n" + std::string(300, 'x') + "\r\nab\0c\r\nend\r\n"s);
    EXPECT_EQ(read_line(1), "{");
    std::int64_t after_brace = file_position(1);
    std::string ahead;
    read_line_into(1, ahead);
    EXPECT_EQ(read_marks(1), stopped_inside_line);
    set_file_position(1, after_brace);
    EXPECT_EQ(read_marks(1), 0u);
    EXPECT_EQ(line_number(1), 1);
    read_line_into(1, ahead);
    take_read_marks(1);
    EXPECT_EQ(read_marks(1), later_piece);
    std::int64_t in_the_line = file_position(1);
    read_line_into(1, ahead); // the rest of the long line
    read_line_into(1, ahead); // "ab", cut at its NUL
    EXPECT_EQ(read_marks(1), later_piece | cut_at_nul);
    set_file_position(1, in_the_line);
    EXPECT_EQ(read_marks(1), later_piece);
    set_file_position(1, 0);
    EXPECT_EQ(read_marks(1), 0u);
    EXPECT_EQ(read_marks(7), 0u); // a free channel
}

TEST_F(read_marks_test, the_line_before_an_offset) {
    open_with("one\r\ntwo\r\n" + std::string(300, 'z') + "\r\nfour\r\n");
    while (!end_of_file(1)) read_line(1);
    EXPECT_EQ(line_before(1, 0), 0);
    EXPECT_EQ(line_before(1, 5), 1); // right after the first LF
    EXPECT_EQ(line_before(1, 6), 2); // inside the second line
    EXPECT_EQ(line_before(1, 10), 2);
    EXPECT_EQ(line_before(1, 200), 3);
    EXPECT_EQ(line_before(1, 312), 3);
    EXPECT_EQ(line_before(1, 318), 4);
    EXPECT_EQ(line_number(1), 4);
    EXPECT_EQ(line_before(2, 5), 0); // no input there
}

} // namespace
