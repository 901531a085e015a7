// The plane writer walks the fields of a line once and reads them as views: on random lines it
// gives the fields of the counting steps of nth_field, and the plane line that those steps give
// one coordinate at a time.
#include "channels.hpp"
#include "console.hpp"
#include "coordinate_steps.hpp"
#include "map_writer.hpp"
#include "number_text.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"
#include "strings.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Lines made of the bytes that decide fields and numbers, runs of spaces included.
std::string random_line(std::mt19937& random) {
    static const char bytes[] = "0123456789   -+.$&Hx\t"; // no exponent: nothing overflows
    std::string line;
    std::size_t length = random() % 90;
    for (std::size_t i = 0; i < length; ++i) line += bytes[random() % (sizeof bytes - 1)];
    return line;
}

// A triangle line as files hold them: nine numbers, one space apart.
std::string coordinate_line(std::mt19937& random) {
    std::string line;
    for (int k = 0; k < 9; ++k) {
        if (k > 0) line += ' ';
        if (random() % 2) line += '-';
        line += std::to_string(random() % 5000);
        if (random() % 3) line += "." + std::to_string(100000 + random() % 900000).substr(1);
    }
    return line;
}

// Field n by the counting steps: a position and a count, one character taken at a time.
std::string nth_field_by_the_steps(const std::string& text, int n) {
    int p = 0, m = 0;
    for (int k = 0; k <= n; ++k) {
        p += m;
        m = 0;
        do {
            ++m;
        } while (!any_char_in(mid_text(text, static_cast<std::int16_t>(p + m), 1), " ") &&
                 m <= static_cast<int>(text.size()));
    }
    return mid_text(text, static_cast<std::int16_t>(p + 1), static_cast<std::uint16_t>(m - 1));
}

// The plane line as the steps give it: each coordinate from a fresh field, printed alone.
std::string plane_by_the_steps(const std::string& line) {
    std::string text;
    for (int corner = 0; corner < 3; ++corner) {
        text += "( ";
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0) text += ' ';
            double v = text_value(nth_field_by_the_steps(line, 3 * corner + axis));
            if (!keep_decimals) v = round_whole(v);
            if (make_even) {
                double half = integer_part(v * 0.5);
                v = half + half;
            }
            text += real_text(v);
        }
        text += " ) ";
    }
    return text + "sky1 0 0 0 1.000000 1.000000\r\n";
}

TEST(field_walk, gives_the_fields_of_the_counting_steps) {
    std::mt19937 random(2201);
    for (int i = 0; i < 20000; ++i) {
        std::string line = i % 2 ? random_line(random) : coordinate_line(random);
        field_walk walk = field_from(line, 0);
        for (int n = 0; n < 12; ++n) {
            std::string expected = nth_field_by_the_steps(line, n);
            ASSERT_EQ(std::string(walk.field), expected) << "field " << n << " of [" << line << "]";
            ASSERT_EQ(nth_field_view(line, static_cast<std::int16_t>(n)), expected);
            ASSERT_EQ(nth_field(line, static_cast<std::int16_t>(n)), expected);
            walk = field_from(line, walk.next);
        }
    }
}

TEST(write_plane, gives_the_line_of_the_field_by_field_steps) {
    std::mt19937 random(2202);
    for (const option_setting& setting : option_settings) {
        use_setting(setting);
        temp_dir dir;
        open_output(2, dir.file("OUT.MAP"));
        std::string expected;
        for (int i = 0; i < 3000; ++i) {
            std::string line = trim_spaces(i % 2 ? random_line(random) : coordinate_line(random));
            if (numeric_length(line) == 0) continue; // only triangle lines reach the writer
            write_plane(line);
            expected += plane_by_the_steps(line);
        }
        close_all();
        ASSERT_EQ(read_file(dir.file("OUT.MAP")), expected) << setting.name;
    }
    make_even = false;
    keep_decimals = false;
}

// A line whose field 0 is plain is written without being classified: it must be a triangle
// line, and get the plane line of the steps; any other line must write nothing. The lines of
// nine plain numbers must be taken.
TEST(write_plain_plane, gives_the_plane_line_of_the_steps_or_writes_nothing) {
    std::mt19937 random(2203);
    for (const option_setting& setting : option_settings) {
        use_setting(setting);
        temp_dir dir;
        open_output(2, dir.file("OUT.MAP"));
        std::string expected;
        for (int i = 0; i < 3000; ++i) {
            bool plain = i % 2 == 0;
            std::string line = trim_spaces(plain ? coordinate_line(random) : random_line(random));
            if (i % 7 == 0) line = "Floor " + line;
            bool taken = write_plain_plane(line);
            if (plain && i % 7 != 0) {
                EXPECT_TRUE(taken) << "[" << line << "]";
            }
            if (!taken) continue;
            EXPECT_EQ(classify_line(line), raw_line_kind::triangle) << "[" << line << "]";
            expected += plane_by_the_steps(line);
        }
        close_all();
        ASSERT_EQ(read_file(dir.file("OUT.MAP")), expected) << setting.name;
    }
    make_even = false;
    keep_decimals = false;
}

} // namespace
