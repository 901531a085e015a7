// The text of a coordinate from its field's digits against the rule (plane_rule.hpp): the
// wide_real scan and value, round_whole, the steps of make_even and real_text by wide_real steps,
// under the three settings of the options; on seeded random fields, on the borders, and through
// write_plane on whole lines.
//
// COORDINATE_TEXT_COUNT sets how many random fields each setting draws (default 100000, sized
// for the sanitizer build); an optimised build runs millions in seconds:
//   COORDINATE_TEXT_COUNT=20000000 build/fast/tri2brush_field_text_test
// (build/fast configured as number_fast_test.cpp shows).
#include "channels.hpp"
#include "field_text.hpp"
#include "map_writer.hpp"
#include "number_text.hpp"
#include "option_settings.hpp"
#include "plane_rule.hpp"
#include "plane_writing.hpp"
#include "program_state.hpp"
#include "strings.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

long random_count() {
    return count_from("COORDINATE_TEXT_COUNT", 100000);
}

// What the digits path gives for the field followed by a space and more of a line, under the
// options of s; "none" when it turns the field away. It must stop at the space. any_field asks
// the path that settles any fixed-point field by itself, without the steps for the common ones.
std::string text_by_the_digits(const std::string& field, const option_setting& s,
                               bool any_field = false) {
    std::string line = field + " 7 8";
    std::vector<char> storage(line.size() + line_slack, ' ');
    std::copy(line.begin(), line.end(), storage.begin());
    char out[32];
    coordinate_piece piece =
        any_field ? any_fixed_point_text(storage.data(), out, s.make_even, s.keep_decimals)
                  : fixed_point_text(storage.data(), out, s.make_even, s.keep_decimals);
    if (!piece.text_end) return "none";
    EXPECT_EQ(piece.field_end, storage.data() + field.size()) << "field [" << field << "]";
    return std::string(out, piece.text_end);
}

// Whether the digits path must take the field: an optional "-", whole digits, an optional
// point and fraction digits, 15 digits at most, at most 11 whole digits after the leading
// zeros (so that rounding up stays below 10^12), and for keep_decimals at most 5 zeros after
// the point of a value below 1.
bool must_be_taken(const std::string& field, const option_setting& s) {
    std::size_t at = field.empty() || field[0] != '-' ? 0 : 1;
    std::size_t point = field.find('.');
    std::string whole = field.substr(at, point == std::string::npos ? point : point - at);
    std::string fraction = point == std::string::npos ? "" : field.substr(point + 1);
    if (whole.empty() || whole.size() + fraction.size() > 15) return false;
    for (char c : whole + fraction)
        if (c < '0' || c > '9') return false;
    std::size_t significant = whole.find_first_not_of('0');
    std::size_t whole_digits = significant == std::string::npos ? 0 : whole.size() - significant;
    if (whole_digits > 11) return false;
    if (s.keep_decimals && whole_digits == 0) {
        std::size_t first = fraction.find_first_not_of('0');
        if (first != std::string::npos && first > 5) return false;
    }
    return true;
}

// What the short steps give for the field followed by a space and more of a line, in storage
// that ends right after the bytes they may read (the sixteen from the field's first digit, the
// eight from its end, and for kept decimals the eight from the first fraction digit), so that the
// address checks of the test build catch a byte read beyond them; "none" when the steps turn the
// field away. Kept decimals also leave the digits of the value as the path for any field does.
std::string text_by_the_short_steps(const std::string& field, const option_setting& s) {
    std::string line = field + " 7 8";
    std::size_t digits_at = !field.empty() && field[0] == '-' ? 1 : 0;
    std::size_t point = field.find('.');
    std::size_t fraction_end = point == std::string::npos ? 0 : point + 1 + 8;
    std::vector<char> storage(
        std::max({line.size(), digits_at + 16, field.size() + 8, fraction_end}), ' ');
    std::copy(line.begin(), line.end(), storage.begin());
    char out[32];
    coordinate_piece piece = s.keep_decimals ? short_kept_text(storage.data(), out)
                                             : short_rounded_text(storage.data(), out, s.make_even);
    if (!piece.text_end) return "none";
    EXPECT_EQ(piece.field_end, storage.data() + field.size()) << "field [" << field << "]";
    if (s.keep_decimals) {
        std::vector<char> padded(line.size() + line_slack, ' ');
        std::copy(line.begin(), line.end(), padded.begin());
        char any_out[32];
        coordinate_piece any = any_fixed_point_text(padded.data(), any_out, false, true);
        EXPECT_EQ(piece.digits, any.digits) << "[" << field << "]";
        EXPECT_EQ(piece.fraction, any.fraction) << "[" << field << "]";
        EXPECT_EQ(piece.fraction_count, any.fraction_count) << "[" << field << "]";
        EXPECT_EQ(piece.negative, any.negative) << "[" << field << "]";
        EXPECT_TRUE(piece.usable && any.usable) << "[" << field << "]";
    }
    return std::string(out, piece.text_end);
}

// Whether the short steps must take the field: an optional "-", whole digits without a leading
// zero, an optional point and fraction digits, the space after them at most 15 bytes after the
// first digit; 1 to 11 whole digits when rounded, and when kept 1 to 8 whole digits and at most
// 8 after the point.
bool must_be_short(const std::string& field, bool keep_decimals) {
    std::size_t at = !field.empty() && field[0] == '-' ? 1 : 0;
    std::size_t point = field.find('.');
    std::string whole = field.substr(at, point == std::string::npos ? point : point - at);
    std::string fraction = point == std::string::npos ? "" : field.substr(point + 1);
    if (whole.empty() || whole.size() > (keep_decimals ? 8 : 11) || whole[0] == '0') return false;
    if (keep_decimals && fraction.size() > 8) return false;
    for (char c : whole + fraction)
        if (c < '0' || c > '9') return false;
    return field.size() - at <= 15;
}

void expect_same(const std::string& field, const option_setting& s) {
    std::string by_rule = coordinate_text_by_rule(field, s.make_even, s.keep_decimals);
    std::string by_short_steps = text_by_the_short_steps(field, s);
    if (by_short_steps == "none") {
        EXPECT_FALSE(must_be_short(field, s.keep_decimals))
            << "[" << field << "] turned away by the short steps, " << s.name;
    } else {
        EXPECT_EQ(by_short_steps, by_rule) << "[" << field << "], " << s.name << ", short steps";
    }
    for (bool any_field : {false, true}) {
        std::string by_digits = text_by_the_digits(field, s, any_field);
        if (by_digits == "none") {
            EXPECT_FALSE(must_be_taken(field, s))
                << "[" << field << "] turned away, " << s.name << (any_field ? ", any field" : "");
            continue;
        }
        EXPECT_EQ(by_digits, by_rule)
            << "[" << field << "], " << s.name << (any_field ? ", any field" : "");
    }
}

std::string digits(std::mt19937_64& random, int count) {
    // Zeros, fives and nines are the digits that decide roundings, carries and trimmings.
    static const char pool[] = "0123456789005599";
    std::string text;
    for (int i = 0; i < count; ++i) text += pool[random() % (sizeof pool - 1)];
    return text;
}

// A field near the fixed-point shape: a sign now and then, 0 to 16 whole digits (leading zeros
// sometimes), a point or none, 0 to 17 fraction digits, at times a byte that ends no field.
std::string random_field(std::mt19937_64& random) {
    std::string field;
    int sign = static_cast<int>(random() % 8);
    if (sign < 3) field += '-';
    if (sign == 3) field += '+';
    if (random() % 6 == 0) field += std::string(random() % 3, '0');
    field += digits(random, static_cast<int>(random() % 5 == 0 ? random() % 17 : random() % 6));
    if (random() % 4 != 0) {
        field += '.';
        field += digits(random, static_cast<int>(random() % 5 == 0 ? random() % 18 : 6));
    }
    if (random() % 50 == 0) field += "e1x."[random() % 4];
    return field;
}

TEST(fixed_point_text, gives_the_text_of_the_rule_on_random_fields) {
    std::mt19937_64 random(4001);
    long count = random_count();
    for (const option_setting& s : option_settings) {
        for (long i = 0; i < count; ++i) {
            expect_same(random_field(random), s);
            if (testing::Test::HasFailure()) break;
        }
    }
}

// The borders of the claims: powers of ten and their neighbours up to 10^15, 10^12 where the
// exponent form begins, 2^52 and 2^53, ties in six decimals and in other counts, the halfway
// cases a digit away, -0, 15, 16 and 17 digits, and the zeros after the point.
std::vector<std::string> border_fields() {
    std::vector<std::string> fields = {
        "0",
        "-0",
        "0.0",
        "-0.0",
        "00",
        "-000.000",
        "0.5",
        "-0.5",
        "1.5",
        "-1.5",
        "2.5",
        "-2.5",
        "3.5",
        "0.4999999",
        "0.5000001",
        "2.4999999999999",
        "2.4999999999999999",
        "2.5000000000001",
        "1",
        "-1",
        "7",
        "-7",
        "8",
        "17",
        "-33",
        "99.5",
        "999999999999",
        "999999999999.5",
        "999999999999.4",
        "99999999999.5",
        "99999999999.49",
        "-99999999999.5",
        "1000000000000",
        "999999999999999",
        "4503599627370496",
        "4503599627370495.5",
        "9007199254740992",
        "9007199254740993",
        "9007199254740991.5",
        "123456789012345",
        "12345678901234.5",
        "1234567890123.45",
        "0.000001",
        "0.0000001",
        "0.000005",
        "-0.000001",
        "0.00001",
        "0.00000",
        ".5",
        "5.",
        "-.5",
        "-5.",
        ".",
        "-",
        "",
        "+5",
        "+2.5",
        "1e5",
        "12abc",
        "1.5.3",
        "007",
        "007.50",
        "-007.500",
        "0000000000000001.5",
        "100000000000000.5",
        "2943.244298",
        "-2943.500000",
        "-2943.500001",
        "2944.500000",
        "4096.000000",
        "-4095.999999",
    };
    for (int k = 0; k <= 16; ++k) {
        std::string power = "1" + std::string(static_cast<std::size_t>(k), '0');
        std::string nines(static_cast<std::size_t>(k + 1), '9');
        for (const std::string& w : {power, nines}) {
            fields.push_back(w);
            fields.push_back("-" + w);
            fields.push_back(w + ".5");
            fields.push_back(w + ".500000");
            fields.push_back(w + ".499999");
            fields.push_back(w + ".500001");
            fields.push_back("0." + std::string(static_cast<std::size_t>(k), '0') + "1");
        }
    }
    for (int q = 0; q < 40; ++q) {
        for (const char* tail : {".5", ".50", ".500000", ".4999995", ".5000005", ".25", ".75"}) {
            fields.push_back(std::to_string(q) + tail);
            fields.push_back("-" + std::to_string(q) + tail);
        }
    }
    return fields;
}

TEST(fixed_point_text, gives_the_text_of_the_rule_on_the_borders) {
    for (const option_setting& s : option_settings)
        for (const std::string& field : border_fields()) expect_same(field, s);
}

TEST(short_rounded_text, takes_the_fields_of_its_shape_and_leaves_the_others) {
    for (const option_setting& s : {option_settings[0], option_settings[1]}) {
        for (const char* field :
             {"-2943.244298", "4096", "-1", "9.5", "2999.7", "99999999999.5", "-99999999999.9",
              "1.2345678901234", "5.", "1234567.8901234", "-12345678901.25"})
            EXPECT_NE(text_by_the_short_steps(field, s), "none") << field << ", " << s.name;
        for (const char* field : {"0", "0.5", "-0.5", "007", "123456789012", "123456789012.5",
                                  "1.23456789012345", "123456789012345", ".5", "-", "", "1e5",
                                  "1.5.3", "1,5", "+5", "12\t3", "-2943.244298x"})
            EXPECT_EQ(text_by_the_short_steps(field, s), "none") << field << ", " << s.name;
    }
}

TEST(short_kept_text, takes_the_fields_of_its_shape_and_leaves_the_others) {
    const option_setting& s = option_settings[2];
    ASSERT_TRUE(s.keep_decimals);
    for (const char* field :
         {"-2943.244298", "4096", "-1", "9.5", "2999.70", "12345678.123456", "5.", "-5.000",
          "1.12345678", "10.000001", "99999999.9", "-7.00000000"})
        EXPECT_NE(text_by_the_short_steps(field, s), "none") << field;
    for (const char* field :
         {"0", "0.5", "-0.5", "007", "123456789", "123456789.5", "1.123456789", "12345678.1234567",
          ".5", "-", "", "1e5", "1.5.3", "1,5", "+5", "12\t3", "-2943.244298x", "2.5E+3"})
        EXPECT_EQ(text_by_the_short_steps(field, s), "none") << field;
}

TEST(fixed_point_text, takes_the_common_fields_and_leaves_the_others) {
    const option_setting& s = option_settings[0];
    for (const char* field : {"0", "-4096", "12.5", "-2943.244298", "007", "99999999999.5"})
        EXPECT_NE(text_by_the_digits(field, s), "none") << field;
    for (const char* field : {"", "+5", ".5", "1e5", "12abc", "1.5.3", "999999999999.5",
                              "1234567890123", "1234567890123456", "-", "1,5"})
        EXPECT_EQ(text_by_the_digits(field, s), "none") << field;
}

// Adds the line of the fields, one space apart, to lines, unless it is no trimmed line: the
// conversion hands the writer only those.
void add_line_of(const std::vector<std::string>& fields, std::vector<std::string>& lines) {
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? " " : "") + fields[k];
    if (trim_spaces(line) == line) lines.push_back(line);
}

TEST(write_plane, gives_the_rule_on_lines_of_border_and_random_fields) {
    std::vector<std::string> pool = border_fields();
    std::mt19937_64 random(4002);
    for (const option_setting& s : option_settings) {
        std::vector<std::string> lines;
        for (int i = 0; i < 3000; ++i) {
            std::vector<std::string> fields;
            std::size_t count = random() % 12 == 0 ? random() % 12 : 9;
            for (std::size_t k = 0; k < count; ++k)
                fields.push_back(random() % 2 ? pool[random() % pool.size()]
                                              : random_field(random));
            add_line_of(fields, lines);
        }
        plane_writing planes = write_planes(lines, s);
        ASSERT_EQ(planes.written, planes.by_rule) << s.name;
    }
}

// A line of short fields with a field of another shape at each place, or ending there, or going
// on past nine fields: the writer makes it wholly by a fast path or wholly by the rule, and
// either way it is the rule's line, whatever the fields before and after the other one.
TEST(write_plane, takes_a_field_of_another_shape_at_any_place) {
    const std::vector<std::string> short_fields = {
        "-2943.244298", "9.5", "2999.7", "-1.5", "4096", "99999999999.5", "8.500001", "-0.5"};
    const std::vector<std::string> others = {
        "0.5",    "007.5",        "1e5", "", "x", "-", "+2.5", "123456789012.5", "1.23456789012345",
        "2.5\t3", "-2943.244298,"};
    for (const option_setting& s : option_settings) {
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < 10; ++at) {
            for (std::size_t other = 0; other <= others.size(); ++other) {
                std::vector<std::string> fields;
                for (std::size_t k = 0; k < at; ++k)
                    fields.push_back(short_fields[(k + other) % short_fields.size()]);
                // Past the others: the line ends after the short fields.
                if (other < others.size()) fields.push_back(others[other]);
                for (std::size_t k = fields.size(); k < 11; ++k)
                    fields.push_back(short_fields[k % short_fields.size()]);
                if (other == others.size()) fields.resize(at);
                add_line_of(fields, lines);
            }
        }
        plane_writing planes = write_planes(lines, s);
        ASSERT_EQ(planes.written, planes.by_rule) << s.name;
    }
}

} // namespace
