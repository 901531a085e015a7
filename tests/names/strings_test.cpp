/*
 * Checks the byte-string functions against tables of inputs and expected results, with loops over
 * the 256 byte values where a table would leave gaps. Positions count from 1, and 0 stands for not
 * found. Texts with a zero byte are written with the s suffix, because a plain literal would be
 * cut at that byte when it becomes a std::string. The last two tests check the length limit from
 * both sides: a result that just fits, and one a byte longer, which ends the process.
 */
#include "strings.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

struct upper_case_row {
    std::string text, expected;
};

TEST(upper_case, ascii_and_the_eight_code_page_letters) {
    const upper_case_row rows[] = {
        {"room.raw", "ROOM.RAW"},
        {"\x61\x84\x85", "\x41\x8E\x85"}, // a umlaut gets its capital, a grave has none
        {"\x81\x82\x84\x86\x87\x91\x94\xA4", "\x9A\x90\x8E\x8F\x80\x92\x99\xA5"},
        {"\x83\x85\x88\x8A\x93\x96\xA0", "\x83\x85\x88\x8A\x93\x96\xA0"}, // no capitals
        {"`az{", "`AZ{"}, // the bytes next to a and z stay
        {"AZ09 \t", "AZ09 \t"},
        {"a\0b"s, "A\0B"s},
        {"", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(upper_case(row.text), row.expected) << row.text;
}

TEST(upper_case, changes_exactly_the_listed_bytes) {
    for (int b = 0; b < 256; ++b) {
        std::string up = upper_case(std::string(1, static_cast<char>(b)));
        bool changes = (b >= 'a' && b <= 'z') || b == 0x81 || b == 0x82 || b == 0x84 || b == 0x86 ||
                       b == 0x87 || b == 0x91 || b == 0x94 || b == 0xA4;
        EXPECT_EQ(up != std::string(1, static_cast<char>(b)), changes) << "byte " << b;
    }
}

TEST(trim_spaces, only_space_bytes_at_the_ends) {
    const upper_case_row rows[] = {
        {"  room  ", "room"},   {"\troom ", "\troom"}, // the tab stays, the space goes
        {"a  b", "a  b"},       {"     ", ""},         {"", ""},
        {"\r x \r", "\r x \r"}, {" \0 "s, "\0"s},
    };
    for (const auto& row : rows) EXPECT_EQ(trim_spaces(row.text), row.expected);
}

// Positions of the first and the last match. Matches may overlap: in "aaa" the pattern "aa" is
// found at 1 and at 2.
struct find_row {
    std::string text, pattern;
    int first, last;
};

TEST(find_text, first_and_last_positions) {
    const find_row rows[] = {
        {"ROOM", "", 0, 0}, // an empty pattern is never found
        {"", "", 0, 0},
        {"", ".", 0, 0},
        {"ROOM", ".", 0, 0},
        {"SCENE.V2.RAW", ".", 6, 9},
        {"ab", "abc", 0, 0}, // longer than the text
        {"abcabc", "abc", 1, 4},
        {"aaa", "aa", 1, 2},
        {"Brush name", "BRUSH NAME", 0, 0}, // case matters
        {"x\0y"s, "\0"s, 2, 2},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(find_text(row.text, row.pattern), row.first) << row.text << " / " << row.pattern;
        EXPECT_EQ(find_last_text(row.text, row.pattern), row.last) << row.text;
    }
}

struct mid_row {
    std::string text;
    // Held as int and narrowed at the call, so a row must keep start within -32768 to 32767 and
    // count within 0 to 65535; a value outside would wrap and test something else.
    int start, count;
    std::string expected;
};

TEST(mid_text, start_and_count_rules) {
    const mid_row rows[] = {
        {"hello", 0, 65535, "hello"}, // start 0 counts as 1, count runs to the end
        {"hello", -32768, 2, "he"},   {"hello", 1, 0, ""}, {"hello", 2, 3, "ell"},
        {"hello", 5, 9, "o"},         {"hello", 6, 1, ""}, // one past the last byte
        {"hello", 32767, 1, ""},      {"", 1, 1, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(mid_text(row.text, static_cast<std::int16_t>(row.start),
                           static_cast<std::uint16_t>(row.count)),
                  row.expected)
            << row.start << "," << row.count;
}

TEST(left_text, first_bytes) {
    EXPECT_EQ(left_text("ROOM.RAW", 5), "ROOM.");
    EXPECT_EQ(left_text("ROOM", 100), "ROOM");
    EXPECT_EQ(left_text("ROOM", 0), "");
    EXPECT_EQ(left_text("ROOM", 65535), "ROOM");
}

TEST(char_text, every_byte_is_one_byte_string) {
    for (int b = 0; b < 256; ++b) {
        std::string s = char_text(b);
        ASSERT_EQ(s.size(), 1u);
        // Where char is signed, byte 200 would read as -56 and differ from b without the cast.
        EXPECT_EQ(static_cast<unsigned char>(s[0]), b);
    }
}

TEST(equality, bytes_and_lengths_count) {
    EXPECT_NE("room"s, "ROOM"s);
    EXPECT_EQ(""s, ""s);
    EXPECT_NE("a"s, "a\0"s);
    EXPECT_EQ(concat("ROOM.", "MAP"), "ROOM.MAP");
    EXPECT_EQ(concat("", ""), "");
}

TEST(string_limit, a_result_at_the_limit_is_allowed) {
    std::string half(string_limit / 2, 'x');
    EXPECT_EQ(concat(half, half).size(), string_limit);
}

TEST(string_limit_death, a_longer_result_stops_with_error_14) {
    std::string half(string_limit / 2, 'x');
    // The call runs in a child process, so the stop does not end the test run, and the message is
    // matched against the child's standard error. Only concat goes over the limit, by one byte.
    EXPECT_EXIT(concat(half, half + "y"), testing::ExitedWithCode(14),
                "VORTALINE Runtime Error  014");
}

} // namespace
