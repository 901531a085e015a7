// The coordinates of a line of whole numbers, copied from the line's bytes, against the rule
// (plane_rule.hpp): fields found by the counting steps, the wide_real scan and value,
// round_whole, the steps of make_even and real_text by wide_real steps, under the three settings
// of the options. Lines it turns away must not be of the shape it takes, and write_plane must
// give them the rule's plane line all the same.
//
// WHOLE_NUMBER_PLANE_COUNT sets how many random lines each setting draws (default 100000,
// a few seconds in the sanitizer build; a million take about 50 seconds there):
//   WHOLE_NUMBER_PLANE_COUNT=1000000 build/test/tri2brush_plane_text_test
#include "channels.hpp"
#include "channels_internal.hpp"
#include "field_text.hpp"
#include "map_writer.hpp"
#include "number_text.hpp"
#include "option_settings.hpp"
#include "plane_rule.hpp"
#include "plane_text_internal.hpp"
#include "plane_writing.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

long random_count() {
    return count_from("WHOLE_NUMBER_PLANE_COUNT", 100000);
}

// The shape that must be taken, given the line's fields 0 to 8: they are each an optional "-" and
// digits, 7 bytes at most, without a leading zero unless the field is "0", and not "-0"; fields
// after them may hold anything, and the line may be of any length. (The line is trimmed: it neither
// begins nor ends with a space.)
bool must_be_taken(const std::vector<std::string>& fields) {
    for (const std::string& field : fields) {
        std::string digits = !field.empty() && field[0] == '-' ? field.substr(1) : field;
        if (digits.empty() || field.size() > 7) return false;
        for (char c : digits)
            if (c < '0' || c > '9') return false;
        if (digits[0] == '0' && field != "0") return false;
    }
    return true;
}

// What the fast path gives for the line, in storage that ends with the slack after it, so that the
// address checks of the test build catch a byte read beyond; "none" when it turns the line away.
std::string whole_number_plane_of(const std::string& line, bool make_even) {
    std::vector<char> storage(line.size() + line_slack, ' ');
    std::copy(line.begin(), line.end(), storage.begin());
    std::vector<char> out(whole_number_plane_room);
    coordinate_digits digits;
    char* end = whole_number_plane_text(std::string_view(storage.data(), line.size()), out.data(),
                                        make_even, digits);
    return end ? std::string(out.data(), end) : "none";
}

// Checks each line: the lines the fast path takes give the coordinates of the rule and are triangle
// lines; the lines it turns away are not of the shape.
void expect_fast_path_lines(const std::vector<std::string>& lines, const option_setting& s) {
    for (const std::string& line : lines) {
        std::string text = whole_number_plane_of(line, s.make_even);
        bool taken = text != "none";
        std::vector<std::string> fields = fields_by_rule(line, 9);
        if (taken) {
            EXPECT_EQ(text, coordinates_of_fields(fields, s.make_even, s.keep_decimals))
                << "[" << line << "], " << s.name;
            EXPECT_EQ(classify_line(line), raw_line_kind::triangle) << "[" << line << "]";
        }
        EXPECT_EQ(taken, must_be_taken(fields)) << "[" << line << "], " << s.name;
        if (testing::Test::HasFailure()) break;
    }
}

// Writes every triangle line among the lines, taken by the fast path or not, with write_plane: the
// MAP file must hold the plane lines of the rule, so a line the fast path turns away leaves nothing
// behind.
void expect_written_lines(const std::vector<std::string>& lines, const option_setting& s) {
    plane_writing planes = write_planes(lines, s);
    EXPECT_EQ(planes.written, planes.by_rule) << s.name;
}

// A field near the shape taken: a sign now and then, 1 to 8 digits, leading zeros, "-0" and
// "-1", and at times a point, an exponent, a "+", a tab or another byte after the digits.
std::string random_field(std::mt19937_64& random) {
    static const char pool[] = "0123456789019";
    std::string field;
    if (random() % 2) field += '-';
    if (random() % 40 == 0) field += random() % 2 ? "0" : "00";
    std::size_t count = random() % 10 == 0 ? 1 + random() % 8 : 1 + random() % 4;
    for (std::size_t i = 0; i < count; ++i) field += pool[random() % (sizeof pool - 1)];
    switch (random() % 60) {
    case 0: field += ".5"; break;
    case 1: field += "e2"; break;
    case 2: field = "+" + field; break;
    case 3: field += '\t'; break;
    case 4: field += "\xB5"; break;
    case 5: field = ""; break; // two spaces in a row
    case 6: field = "-"; break;
    default: break;
    }
    return field;
}

std::string random_line(std::mt19937_64& random) {
    std::size_t count = random() % 10 == 0 ? random() % 13 : 9;
    std::string line;
    for (std::size_t k = 0; k < count; ++k) line += (k ? " " : "") + random_field(random);
    if (random() % 30 == 0) line += " tail";
    // Trimmed, as the conversion hands lines on.
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// count lines drawn with random_line.
std::vector<std::string> random_lines(long count, std::mt19937_64& random) {
    std::vector<std::string> lines;
    for (long i = 0; i < count; ++i) lines.push_back(random_line(random));
    return lines;
}

TEST(whole_number_plane, gives_the_rule_on_random_lines) {
    std::mt19937_64 random(5001);
    for (const option_setting& s : option_settings)
        expect_fast_path_lines(random_lines(random_count(), random), s);
}

// Lines of the same kind through write_plane, a tenth as many: what the writer adds to the fast
// path is the frame of the line and the rule for the lines turned away, which each line of the
// borders and of the other tests goes through as well.
TEST(whole_number_plane, the_writer_gives_the_rule_on_random_lines) {
    std::mt19937_64 random(5002);
    for (const option_setting& s : option_settings)
        expect_written_lines(random_lines(random_count() / 10, random), s);
}

// The borders of the shape: digit counts 1 to 7, zeros, -0 and -1 (made even), signs alone,
// fields of the line's end, too few and too many fields, two spaces, tabs, other numbers.
TEST(whole_number_plane, gives_the_rule_on_the_borders) {
    const std::vector<std::string> lines = {
        "0 0 0 0 0 0 0 0 0",
        "1 2 3 4 5 6 7 8 9",
        "-1 -2 -3 -4 -5 -6 -7 -8 -9",
        "-1 1 -1 1 -1 1 -1 1 -1",
        "999999 -999999 100000 -100000 10 -10 99 -99 0",
        "1234567 0 0 0 0 0 0 0 0",
        "0 0 0 0 0 0 0 0 -1234567",
        "0 0 0 0 0 0 0 0 12345678",
        "-0 0 0 0 0 0 0 0 0",
        "0 0 0 0 0 0 0 0 -0",
        "00 0 0 0 0 0 0 0 0",
        "0 0 0 0 0 0 0 0 007",
        "-05 0 0 0 0 0 0 0 0",
        "1 2 3 4 5 6 7 8",
        "1 2 3 4 5 6 7 8 9 10",
        "1 2 3 4 5 6 7 8 9 1e999 x",
        "1 2 3 4 5 6 7 8 9 ",
        "1 2  3 4 5 6 7 8 9",
        "1 2 3 4 5 6 7 8 9.5",
        "1 2 3 4 5 6 7 8 9.",
        "1 2 3 4 5 6 7 8 9e1",
        "1 2 3 4 5 6 7 8 9x",
        "1.5 2 3 4 5 6 7 8 9",
        "+1 2 3 4 5 6 7 8 9",
        "- 2 3 4 5 6 7 8 9",
        "1 2 3 4 5 6 7 8 -",
        "1\t2 3 4 5 6 7 8 9",
        "1 2 3 4 5 6 7 8 9\t",
        "1--2 3 4 5 6 7 8 9",
        "1-2 3 4 5 6 7 8 9 0",
        "$1 2 3 4 5 6 7 8 9",
        "&H1F 2 3 4 5 6 7 8 9",
        "1 2 3 4 5 6 7 8 9 -",
        "1 1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
        "12 1 1 1 1 1 1 1",
        "",
        "Floor",
        "made by hand",
        "-4096 4096 -4095 4095 -1 1 2 -2 3",
        "123456 -123456 123456 -123456 123456 -123456 123456 -123456 123456",
    };
    std::vector<std::string> all = lines;
    std::string nine = "1 -2 3 -4 5 -6 7 -8 9 ";
    for (std::size_t size : {260, 261, 262, 300})
        all.push_back(nine + std::string(size - nine.size(), 'x'));
    for (const option_setting& s : option_settings) {
        expect_fast_path_lines(all, s);
        expect_written_lines(all, s);
    }
}

TEST(whole_number_plane, writes_the_worked_examples) {
    struct row {
        std::string line;
        option_setting options;
        std::string expected;
    };
    const row rows[] = {
        // clang-format off
        {"0 0 0 64 0 0 64 64 0", option_settings[0], "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000\r\n"},
        {"-16 8 0 48 8 0 48 72 0", option_settings[2], "( -16 8 0 ) ( 48 8 0 ) ( 48 72 0 ) sky1 0 0 0 1.000000 1.000000\r\n"},
        {"17 -33 5 0 0 0 1 -1 1", option_settings[1], "( 16 -32 4 ) ( 0 0 0 ) ( 0 0 0 ) sky1 0 0 0 1.000000 1.000000\r\n"},
        // clang-format on
    };
    for (const row& r : rows) {
        EXPECT_NE(whole_number_plane_of(r.line, r.options.make_even), "none") << r.line;
        use_setting(r.options);
        EXPECT_EQ(plane_written(r.line), r.expected);
    }
}

} // namespace
