#include "number_text.hpp"
#include "option_settings.hpp"
#include "plane_rule.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"
#include "raw_lines_internal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct fields_row {
    std::string text;
    std::vector<std::string> fields; // fields 0, 1, 2, ...; every later field is empty
};

TEST(nth_field, single_spaces_separate_and_missing_fields_are_empty) {
    const fields_row rows[] = {
        {"0 0 0 64 0 0 64 64 0", {"0", "0", "0", "64", "0", "0", "64", "64", "0"}},
        // Two spaces enclose an empty field and push the rest one place on.
        {"1 2  3 4 5 6 7 8 9", {"1", "2", "", "3", "4", "5", "6", "7", "8", "9"}},
        {"5 6 7", {"5", "6", "7"}},
        {"1 2 3 4 5 6 7 8 9 10 11", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
        {"", {}},
        {"abc", {"abc"}},
        {" a", {"", "a"}},
        {"a ", {"a", ""}},
        {"   ", {"", "", "", ""}},
        {"1\t2\t3 4", {"1\t2\t3", "4"}}, // a tab is no separator
        {"a\0b c"s, {"a\0b"s, "c"}},
        {"-1.5e3 .5 $FF", {"-1.5e3", ".5", "$FF"}},
    };
    for (const auto& row : rows) {
        for (int n = 0; n <= 12; ++n) {
            std::string expected = n < static_cast<int>(row.fields.size()) ? row.fields[n] : "";
            EXPECT_EQ(nth_field(row.text, static_cast<std::int16_t>(n)), expected)
                << "text '" << row.text << "' field " << n;
        }
    }
}

TEST(nth_field, a_long_line_still_splits_at_every_space) {
    std::string line;
    for (int k = 0; k < 87; ++k) line += "ab ";
    line += "end"; // 264 bytes, 87 spaces
    EXPECT_EQ(nth_field(line, 0), "ab");
    EXPECT_EQ(nth_field(line, 86), "ab");
    EXPECT_EQ(nth_field(line, 87), "end");
    EXPECT_EQ(nth_field(line, 88), "");
}

struct any_char_row {
    std::string a, b;
    bool expected;
};

// any_char_in is the rule's own step (plane_rule.hpp), which the counting steps of the fields
// take; the program finds the spaces directly.
TEST(any_char_in, true_when_the_two_texts_share_a_byte) {
    const any_char_row rows[] = {
        {"abc", "c", true},   {"abc", "xyz", false},  {"", " ", false},        {" ", "", false},
        {"", "", false},      {"x y", " ", true},     {"xy", " ", false},      {"\0"s, "\0"s, true},
        {"a\0"s, "b", false}, {"\xFE", "\xFE", true}, {"\xFE", "\x7E", false}, {"aB", "Ab", false},
        {"\t", " ", false},   {"zzzzq", "pq", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(any_char_in(row.a, row.b), row.expected) << "'" << row.a << "' '" << row.b << "'";
}

struct kind_row {
    std::string line;
    raw_line_kind expected;
};

TEST(classify_line, a_number_first_then_a_space_else_a_name) {
    const kind_row rows[] = {
        {"0 0 0 64 0 0 64 64 0", raw_line_kind::triangle},
        {"Floor", raw_line_kind::name},
        {"Back wall", raw_line_kind::comment},
        {"1stFloor", raw_line_kind::triangle}, // begins with a number
        {"", raw_line_kind::name},
        {"-5 x", raw_line_kind::triangle},
        {".5", raw_line_kind::triangle},
        {".", raw_line_kind::triangle}, // a lone point is a number
        {"-", raw_line_kind::name},
        {"- 5", raw_line_kind::comment},
        {"$FF", raw_line_kind::triangle},
        {"&Hello", raw_line_kind::triangle},
        {"0x10", raw_line_kind::triangle},
        {"\t5", raw_line_kind::name}, // tabs are not skipped before a number
        {"\t5 6", raw_line_kind::comment},
        {"1E1001", raw_line_kind::name}, // an exponent above 1000 makes no number
        {"1E1001 2", raw_line_kind::comment},
        {"x\ty", raw_line_kind::name},
        {"made_by_hand", raw_line_kind::name},
        {"// made by hand", raw_line_kind::comment},
        {"\x1A", raw_line_kind::name},
    };
    for (const auto& row : rows)
        EXPECT_EQ(classify_line(row.line), row.expected) << "line '" << row.line << "'";
}

struct coordinate_row {
    std::string line;
    int n;
    options settings;
    double expected;
};

TEST(coordinate, rounds_keeps_or_makes_even) {
    const coordinate_row rows[] = {
        {"0 0 0 64 0 0 64 64 0", 3, options::none, 64},
        {"2.4", 0, options::none, 2},
        {"-2.6", 0, options::none, -3},
        {"2.5", 0, options::none, 2}, // halfway goes to the even neighbour
        {"3.5", 0, options::none, 4},
        {"-2.5", 0, options::none, -2},
        {"2.25", 0, options::decimals, 2.25},
        {"-0.1", 0, options::decimals, -0.1},
        {"7", 0, options::even, 6},
        {"-7", 0, options::even, -6},
        {"8", 0, options::even, 8},
        {"3.4", 0, options::even, 2}, // rounded to 3 first
        {"3.6", 0, options::even, 4}, // rounded to 4 first
        {"-1", 0, options::even, 0},
        {"1 2  3 4 5 6 7 8 9", 2, options::none, 0},
        {"1 2  3 4 5 6 7 8 9", 8, options::none, 8},
        {"5 6 7", 5, options::none, 0},
        {"1\t2\t3", 0, options::none, 1},
        {"1\t2\t3", 1, options::none, 0},
        {"1stFloor", 0, options::none, 1},
        {"x 12abc", 1, options::none, 12},
        {"x y", 0, options::none, 0},
        {"$FF &O17 %101", 1, options::decimals, 15},
        {"1E-400", 0, options::decimals, 0},
        {"4503599627370497", 0, options::even, 4503599627370496}, // 2^52 + 1: already whole
        {"1e20", 0, options::even, 1e20},
    };
    for (const auto& row : rows) {
        use_options(row.settings);
        EXPECT_EQ(coordinate(row.line, static_cast<std::int16_t>(row.n)), row.expected)
            << "line '" << row.line << "' coordinate " << row.n;
    }
    reset_program_state();
}

TEST(coordinate, a_negative_result_of_zero_is_written_as_0) {
    use_options(options::even);
    double v = coordinate("-1", 0);
    EXPECT_EQ(real_text(v), "0");
    use_options(options::none);
    EXPECT_EQ(real_text(coordinate("-0.4", 0)), "0");
}

} // namespace
