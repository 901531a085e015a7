// The plane line of a line of whole numbers, copied from the line's bytes, against the general
// steps: fields split at every space, the wide_real scan and value, round_whole, the steps of
// make_even and real_text by wide_real steps, under the three settings of the options. Lines
// it turns away must be written by the general steps and must not be of the shape it takes.
//
// WHOLE_NUMBER_PLANE_COUNT sets how many random lines each setting draws (default 100000,
// a few seconds in the sanitizer build; a million take about 50 seconds there):
//   WHOLE_NUMBER_PLANE_COUNT=1000000 build/test/tri2brush_whole_number_plane_test
#include "channels.hpp"
#include "coordinate_steps.hpp"
#include "number_general.hpp"
#include "number_text.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"
#include "test_files.hpp"
#include "whole_number_plane.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

long random_count() {
    return count_from("WHOLE_NUMBER_PLANE_COUNT", 100000);
}

// Field n: the bytes after the n-th space up to the next one; empty past the last.
std::string field_of(const std::string& line, int n) {
    std::size_t from = 0;
    for (int k = 0; k < n; ++k) {
        std::size_t space = line.find(' ', from);
        if (space == std::string::npos) return "";
        from = space + 1;
    }
    return line.substr(from, line.find(' ', from) - from);
}

std::string plane_by_the_steps(const std::string& line) {
    std::string text;
    for (int corner = 0; corner < 3; ++corner) {
        text += "( ";
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0) text += ' ';
            text += text_by_the_steps(field_of(line, 3 * corner + axis));
        }
        text += " ) ";
    }
    return text + "sky1 0 0 0 1.000000 1.000000\r\n";
}

// The shape that must be taken: the first nine fields are each an optional "-" and digits, 7
// bytes at most, without a leading zero unless the field is "0", and not "-0"; fields after them
// may hold anything. (The line is trimmed: it neither begins nor ends with a space.)
bool must_be_taken(const std::string& line) {
    if (line.size() > 261) return false; // longer than any line the channel gives
    for (int n = 0; n < 9; ++n) {
        std::string field = field_of(line, n);
        std::string digits = !field.empty() && field[0] == '-' ? field.substr(1) : field;
        if (digits.empty() || field.size() > 7) return false;
        for (char c : digits)
            if (c < '0' || c > '9') return false;
        if (digits[0] == '0' && field != "0") return false;
    }
    return true;
}

// Writes each line with write_whole_number_plane on a fresh MAP file and checks it: the lines
// it takes give the plane line of the steps and are triangle lines; the lines it turns away
// add nothing and are not of the shape.
void expect_plane_lines(const std::vector<std::string>& lines, const char* setting_name) {
    temp_dir dir;
    open_output(2, dir.file("OUT.MAP"));
    std::string expected;
    for (const std::string& line : lines) {
        bool taken = write_whole_number_plane(line);
        if (taken) {
            expected += plane_by_the_steps(line);
            EXPECT_EQ(classify_line(line), raw_line_kind::triangle) << "[" << line << "]";
        }
        EXPECT_EQ(taken, must_be_taken(line)) << "[" << line << "], " << setting_name;
        if (testing::Test::HasFailure()) break;
    }
    close_all();
    EXPECT_EQ(read_file(dir.file("OUT.MAP")), expected) << setting_name;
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

TEST(whole_number_plane, gives_the_general_steps_on_random_lines) {
    long count = random_count();
    std::mt19937_64 random(5001);
    for (const option_setting& s : option_settings) {
        use_setting(s);
        std::vector<std::string> lines;
        for (long i = 0; i < count; ++i) lines.push_back(random_line(random));
        expect_plane_lines(lines, s.name);
    }
    use_setting(option_settings[0]);
}

// The borders of the shape: digit counts 1 to 7, zeros, -0 and -1 (made even), signs alone,
// fields of the line's end, too few and too many fields, two spaces, tabs, other numbers.
TEST(whole_number_plane, gives_the_general_steps_on_the_borders) {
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
        use_setting(s);
        expect_plane_lines(all, s.name);
    }
    use_setting(option_settings[0]);
}

TEST(whole_number_plane, writes_the_worked_examples) {
    struct row {
        std::string line;
        option_setting options;
        std::string expected;
    };
    const row rows[] = {
        {"0 0 0 64 0 0 64 64 0", option_settings[0],
         "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000\r\n"},
        {"-16 8 0 48 8 0 48 72 0", option_settings[2],
         "( -16 8 0 ) ( 48 8 0 ) ( 48 72 0 ) sky1 0 0 0 1.000000 1.000000\r\n"},
        {"17 -33 5 0 0 0 1 -1 1", option_settings[1],
         "( 16 -32 4 ) ( 0 0 0 ) ( 0 0 0 ) sky1 0 0 0 1.000000 1.000000\r\n"},
    };
    for (const row& r : rows) {
        use_setting(r.options);
        temp_dir dir;
        open_output(2, dir.file("OUT.MAP"));
        EXPECT_TRUE(write_whole_number_plane(r.line)) << r.line;
        close_all();
        EXPECT_EQ(read_file(dir.file("OUT.MAP")), r.expected);
    }
    use_setting(option_settings[0]);
}

} // namespace
