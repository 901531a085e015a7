// PLANE_TEXT_COUNT sets how many random editor lines the layout tests draw (default 50000, and
// 150000 for the test of both ways):
//   PLANE_TEXT_COUNT=5000000 build/test/brush2tri_plane_to_triangle_test
#include "plane_to_triangle.hpp"

#include "brush2tri_run.hpp"
#include "strings.hpp"
#include "triangle_text.hpp"
#include "triangle_text_internal.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct plane_row {
    const char* what;
    std::string plane_line; // as the interpretation hands it over: stripped, "(" first
    std::optional<std::string> triangle;
};

const plane_row plane_rows[] = {
    // clang-format off
    {"the worked example", "( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) sky1 0 0 0 1.000000 1.000000", "0 0 0 0 64 0 64 0 0"},
    {"the third ) is the last character", "( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 )", std::nullopt},
    {"only two groups", "( 0 0 0 ) ( 0 64 0 ) sky1 0 0 0 1 1", std::nullopt},
    {"a single (", "(", std::nullopt},
    {"one character after the third )", "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 )x", "1 2 3 4 5 6 7 8 9 x"},
    {"a fourth group goes with the texture part", "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) ( 10 11 12 ) t", "1 2 3 4 5 6 7 8 9"},
    {"groups without spaces run together", "(1 2 3)(4 5 6)(7 8 9) tex", "1 2 34 5 67 8 9"},
    {"the texture name against the third )", "( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 )sky1 0 0 0 1.000000 1.000000", "0 0 0 0 64 0 64 0 0 s"},
    {"text between the groups is copied", "( 1 2 3 ) x ( 4 5 6 ) ( 7 8 9 ) tex", "1 2 3 x 4 5 6 7 8 9"},
    {"numbers are copied as written", "( 64.000000 -0 1e3 ) ( 1 2 ) ( 3 4 5 6 ) tex", "64.000000 -0 1e3 1 2 3 4 5 6"},
    {"runs of spaces become one", "(   1    2 3 )    ( 4 5 6 ) ( 7 8   9 )    tex", "1 2 3 4 5 6 7 8 9"},
    {"a tab after the first ( stays", "(\t1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) tex", "\t1 2 3 4 5 6 7 8 9"},
    {"a tab between numbers stays", "( 1\t2 3 ) ( 4 5 6 ) ( 7 8 9 ) tex", "1\t2 3 4 5 6 7 8 9"},
    {"a tab after the third ) stays at the end", "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 )\ttex", "1 2 3 4 5 6 7 8 9 \t"},
    {"groups of spaces only give an empty line", "( ) ( ) ( ) tex", ""},
    {"only ) are counted, nesting means nothing", "( ( 1 2 3 ) ) ( 4 5 6 ) tex", "1 2 3 4 5 6"},
    {"Valve 220 texture axes", "( 512 384 512 ) ( 512 128 512 ) ( 0 384 512 ) city4_7 " "[ 0 1 0 0 ] [ 1 0 0 0 ] -0 1 1", "512 384 512 512 128 512 0 384 512"},
    {"brush primitives after the points", "( 240 -816 176 ) ( 240 -816 304 ) ( 368 -816 176 ) ( ( 0.0078 0 2.125 ) " "( 0 0.0039 -0.3125 ) ) oa/wall 0 0 0", "240 -816 176 240 -816 304 368 -816 176"},
    {"scientific notation", "( 2.50448e-006 -1.4033e-014 1E3 ) ( 0 0 0 ) ( 1 1 1 ) t 0 0 0", "2.50448e-006 -1.4033e-014 1E3 0 0 0 1 1 1"},
    // clang-format on
};

TEST(plane_to_triangle, table_of_plane_lines) {
    for (const plane_row& row : plane_rows)
        EXPECT_EQ(plane_to_triangle(row.plane_line), row.triangle) << row.what;
}

TEST(plane_to_triangle, the_third_closing_parenthesis_is_looked_for_before_the_last_byte) {
    // Three ")" and nothing else: the last one is never looked at.
    EXPECT_EQ(plane_to_triangle(")))"), std::nullopt);
    EXPECT_EQ(plane_to_triangle(")))x"), "x");
    EXPECT_EQ(plane_to_triangle(""), std::nullopt);
}

// The extraction step by step, each step on its own with the string operations: the rule, against
// which the one-pass form of the program is checked.
std::optional<std::string> step_by_step(const std::string& line) {
    int length = static_cast<int>(line.size()), count = 0, position = 0;
    for (int k = 1; k < length && count < 3; ++k) {
        if (mid_text(line, static_cast<std::int16_t>(k), 1) == ")") ++count;
        position = k;
    }
    if (count < 3) return std::nullopt;
    std::string kept = trim_spaces(left_text(line, static_cast<std::uint16_t>(position + 1)));
    std::string deleted;
    for (char c : kept)
        if (c != '(' && c != ')') deleted += c;
    std::string stripped = trim_spaces(deleted);
    std::string collapsed;
    for (std::size_t k = 0; k < stripped.size(); ++k)
        if (k == 0 || stripped[k] != ' ' || stripped[k - 1] != ' ') collapsed += stripped[k];
    return trim_spaces(collapsed);
}

TEST(plane_to_triangle, agrees_with_the_steps_on_every_short_line) {
    const std::string alphabet = "( )1\t";
    for (int length = 0; length <= 7; ++length) {
        std::vector<int> digits(static_cast<std::size_t>(length), 0);
        for (;;) {
            std::string line;
            for (int d : digits) line += alphabet[static_cast<std::size_t>(d)];
            ASSERT_EQ(plane_to_triangle(line), step_by_step(line)) << visible_bytes(line);
            std::size_t k = 0;
            while (k < digits.size() && ++digits[k] == static_cast<int>(alphabet.size()))
                digits[k++] = 0;
            if (k == digits.size()) break;
        }
    }
}

TEST(plane_to_triangle, agrees_with_the_steps_on_long_random_lines) {
    const std::string alphabet = "(((   )))-12.5e\tx";
    std::mt19937 random(7);
    for (int n = 0; n < 20000; ++n) {
        std::string line = "(";
        std::size_t length = random() % 261;
        while (line.size() < length) line += alphabet[random() % alphabet.size()];
        ASSERT_EQ(plane_to_triangle(line), step_by_step(line)) << visible_bytes(line);
    }
}

// PLANE_TEXT_COUNT, or by_default when it is not set.
long random_count(long by_default) {
    const char* text = std::getenv("PLANE_TEXT_COUNT");
    long count = text ? std::atol(text) : 0;
    return count > 0 ? count : by_default;
}

// A plane line as level editors write one, "( x y z ) ( x y z ) ( x y z ) texture ...", then
// now and then changed where the editor layout's fast path must notice: a space more or less, a
// parenthesis, tab, "!" or byte 0xA0 put in, an empty group, another byte after the third ")",
// a line cut short.
std::string editor_line(std::mt19937_64& random) {
    static const char* const numbers[] = {"0", "-16", "64", "1024", "-0", "1e3", "2.5", "-128.75"};
    std::string line;
    for (int group = 0; group < 3; ++group) {
        line += "( ";
        for (int k = 0; k < 3; ++k) line += std::string(numbers[random() % 8]) + " ";
        line += ") ";
    }
    line += random() % 2 ? "sky1 0 0 0 1 1" : "city4_7 [ 0 1 0 0 ] [ 1 0 0 0 ] -0 1 1";
    int changes = random() % 3 == 0 ? 0 : static_cast<int>(random() % 3) + 1;
    static const std::string put_in[] = {" ", "(", ")", "\t", "!", "\xA0", "  ", "x"};
    for (int c = 0; c < changes && line.size() > 1; ++c) {
        std::size_t at = 1 + random() % (line.size() - 1);
        switch (random() % 5) {
        case 0:
        case 1: line.insert(at, put_in[random() % 8]); break;
        case 2: line.erase(at, 1); break;
        case 3: line[at] = "( )\t!x"[random() % 6]; break;
        default: line.resize(at); break;
        }
    }
    return line;
}

TEST(plane_to_triangle, agrees_with_the_steps_on_editor_lines_and_their_variants) {
    std::mt19937_64 random(9);
    long count = random_count(50000);
    for (long n = 0; n < count; ++n) {
        std::string line = editor_line(random);
        // Now and then the first byte is another: the layout needs its "(" too.
        if (n % 16 == 0) line[0] = "x) \t"[random() % 4];
        ASSERT_EQ(plane_to_triangle(line), step_by_step(line)) << visible_bytes(line);
    }
    // The borders of the layout: the shortest groups, empty ones, spaces at their ends.
    for (const char* line : {"( 1 ) ( 2 ) ( 3 ) t",
                             "( 1 ) ( 2 ) ( 3 )  t",
                             "( 1 ) ( 2 ) ( 3 ) ",
                             "(  ) ( 2 ) ( 3 ) t",
                             "( 1 ) (  ) ( 3 ) t",
                             "( 1 ) ( 2 ) (  ) t",
                             "(  1 ) ( 2 ) ( 3 ) t",
                             "( 1  ) ( 2 ) ( 3 ) t",
                             "( 1 ) ( 2  ) ( 3 ) t",
                             "( 1 ) ( 2 ) ( 3  ) t",
                             "( 1 ) (  2 ) ( 3 ) t",
                             "( 1 ) ( 2 ) (  3 ) t",
                             "( 1 )  ( 2 ) ( 3 ) t",
                             "( 1 ) ( 2 ) ( 3 )) t",
                             "( 1 ) ( ( 2 ) ( 3 ) t",
                             "( 1 ( ) ( 2 ) ( 3 ) t",
                             "( 1 ! ) ( 2 ) ( 3 ) t",
                             "( 1 !! 2 ) ( 2 ) ( 3 ) t",
                             "( ( ) ( 2 ) ( 3 ) t",
                             "( ) ( 2 ) ( 3 ) t",
                             "( 1 ) ( ) ( 3 ) t",
                             "( 1 ) ( 2 ) ( ) t",
                             "x 1 ) ( 2 ) ( 3 ) sky1 0 0 0 1 1",
                             "  1 ) ( 2 ) ( 3 ) sky1 0 0 0 1 1",
                             ") 1 ) ( 2 ) ( 3 ) sky1 0 0 0 1 1"})
        EXPECT_EQ(plane_to_triangle(line), step_by_step(line)) << visible_bytes(line);
}

// The same table through the program: each plane line alone in a brush of a world entity.
// A line that yields no triangle still gives the brush's name line.
TEST(brush2tri_program, plane_lines_become_raw_lines) {
    for (const plane_row& row : plane_rows) {
        std::string map = crlf_lines(
            {"{", "\"classname\" \"worldspawn\"", "{", "  " + row.plane_line + "  ", "}", "}"});
        conversion_result got = convert_map(map);
        std::string expected = "Brush0\r\n";
        if (row.triangle) expected += *row.triangle + "\r\n";
        EXPECT_EQ(visible_bytes(got.raw), visible_bytes(expected)) << row.what;
        EXPECT_EQ(got.run.screen, converting_screen) << row.what;
        EXPECT_EQ(got.run.errors, "") << row.what;
        EXPECT_EQ(got.run.exit_status, 0) << row.what;
    }
}

} // namespace

namespace {

// The two ways to the triangle text, each on a copy of the line in storage of exactly its size,
// so that a byte read past the line's end is caught by the address checks of the test build.
enum class text_way { scalar, sse2 };

std::optional<std::string> text_by(text_way way, const std::string& line) {
    std::unique_ptr<char[]> exact(new char[line.size() ? line.size() : 1]);
    std::memcpy(exact.get(), line.data(), line.size());
    std::string_view view(exact.get(), line.size());
    std::string room(line.size() + triangle_slack, '\0');
    char* end = nullptr;
    switch (way) {
    case text_way::scalar: end = triangle_text_scalar(view, room.data()); break;
    case text_way::sse2:
#ifdef HAVE_SSE2
        end = triangle_text_sse2(view, room.data());
#else
        end = triangle_text_scalar(view, room.data());
#endif
        break;
    }
    if (!end) return std::nullopt;
    return std::string(room.data(), static_cast<std::size_t>(end - room.data()));
}

// An editor line whose groups hold texts of 1 to 40 bytes and whose texture part is 0 to 24
// bytes long, so that the ")" fall at every place of the sixteen-byte blocks and the blocks
// reach the line's end; then changed now and then as editor_line does.
std::string editor_line_of_any_width(std::mt19937_64& random) {
    static const char* const words[] = {"0", "-16", "64", "1024", "-0.5", "1e3", "7", "-128.75"};
    std::string line;
    for (int group = 0; group < 3; ++group) {
        std::size_t width = 1 + random() % 40;
        std::string text = words[random() % 8];
        while (text.size() < width) text += std::string(" ") + words[random() % 8];
        text.resize(width);
        if (text.back() == ' ') text.back() = '9';
        line += "( " + text + " ) ";
    }
    std::size_t texture = random() % 25;
    for (std::size_t k = 0; k < texture; ++k) line += "abc 1-."[random() % 7];
    int changes = random() % 3 == 0 ? 0 : static_cast<int>(random() % 3) + 1;
    for (int c = 0; c < changes && line.size() > 1; ++c) {
        std::size_t at = random() % line.size();
        switch (random() % 4) {
        case 0: line.insert(at, 1, "( )\t"[random() % 4]); break;
        case 1: line.erase(at, 1); break;
        case 2: line[at] = "( )\t!x"[random() % 6]; break;
        default: line.resize(at); break;
        }
    }
    return line;
}

TEST(triangle_text, both_ways_agree_with_the_steps_on_editor_lines_of_any_width) {
    std::mt19937_64 random(11);
    long count = random_count(150000);
    for (long n = 0; n < count; ++n) {
        std::string line = n % 2 ? editor_line_of_any_width(random) : editor_line(random);
        std::optional<std::string> expected = step_by_step(line);
        ASSERT_EQ(text_by(text_way::sse2, line), expected) << visible_bytes(line);
        ASSERT_EQ(text_by(text_way::scalar, line), expected) << visible_bytes(line);
    }
}

TEST(triangle_text, both_ways_agree_with_the_steps_on_random_lines) {
    const std::string alphabet = "((   )))-12\tx";
    std::mt19937 random(13);
    for (int n = 0; n < 50000; ++n) {
        std::string line = "(";
        std::size_t length = random() % 140;
        while (line.size() < length) line += alphabet[random() % alphabet.size()];
        std::optional<std::string> expected = step_by_step(line);
        ASSERT_EQ(text_by(text_way::sse2, line), expected) << visible_bytes(line);
        ASSERT_EQ(text_by(text_way::scalar, line), expected) << visible_bytes(line);
    }
}

// The layout's borders: every width of the three texts from 1 to 35 around the block size,
// each with texture parts from none to 18 bytes, where the last block read meets the line's
// end; and the third ")" as the line's last byte or the one before it.
TEST(triangle_text, both_ways_agree_on_every_width_and_line_end) {
    for (std::size_t width = 1; width <= 35; ++width) {
        for (int which = 0; which < 3; ++which) {
            std::string line;
            for (int group = 0; group < 3; ++group) {
                std::string text(group == which ? width : 5, '7');
                for (std::size_t k = 1; k < text.size(); k += 3) text[k] = ' ';
                if (text.back() == ' ') text.back() = '8';
                line += "( " + text + " ) ";
            }
            for (std::size_t tail = 0; tail <= 18; ++tail) {
                std::string whole = line + std::string(tail, 't');
                for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
                    std::string cut_line = whole.substr(0, whole.size() - cut);
                    std::optional<std::string> expected = step_by_step(cut_line);
                    ASSERT_EQ(text_by(text_way::sse2, cut_line), expected)
                        << visible_bytes(cut_line);
                    ASSERT_EQ(text_by(text_way::scalar, cut_line), expected)
                        << visible_bytes(cut_line);
                }
            }
        }
    }
}

} // namespace
