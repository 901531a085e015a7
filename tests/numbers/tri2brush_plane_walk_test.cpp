// The fields and the plane lines of random lines against the rule (plane_rule.hpp): nth_field
// gives the fields of the counting steps, write_plane gives the rule's plane line whichever way
// it makes it, and a line of fixed-point numbers is taken whole by a fast path.
//
// FIXED_POINT_PLANE_COUNT sets how many random lines each setting draws for the fixed-point fast
// path (default 3000; ./run test asks for a million, about 45 seconds in the sanitizer build):
//   FIXED_POINT_PLANE_COUNT=1000000 build/test/tri2brush_plane_walk_test
#include "channels.hpp"
#include "console.hpp"
#include "field_text.hpp"
#include "map_writer.hpp"
#include "number_text.hpp"
#include "option_settings.hpp"
#include "plane_rule.hpp"
#include "plane_text.hpp"
#include "plane_text_internal.hpp"
#include "plane_writing.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"
#include "raw_lines_internal.hpp"
#include "strings.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

TEST(nth_field, gives_the_fields_of_the_counting_steps) {
    std::mt19937 random(2201);
    for (int i = 0; i < 20000; ++i) {
        std::string line = i % 2 ? random_line(random) : coordinate_line(random);
        std::vector<std::string> expected = fields_by_rule(line, 12);
        for (int n = 0; n < 12; ++n)
            ASSERT_EQ(nth_field(line, static_cast<std::int16_t>(n)), expected[n])
                << "field " << n << " of [" << line << "]";
    }
}

TEST(write_plane, gives_the_line_of_the_field_by_field_steps) {
    std::mt19937 random(2202);
    for (const option_setting& setting : option_settings) {
        std::vector<std::string> lines;
        for (int i = 0; i < 3000; ++i)
            lines.push_back(trim_spaces(i % 2 ? random_line(random) : coordinate_line(random)));
        plane_writing planes = write_planes(lines, setting);
        ASSERT_EQ(planes.written, planes.by_rule) << setting.name;
    }
}

// The text of the fixed-point fast path for the line, in storage that ends with the slack after it,
// so that the address checks of the test build catch a byte read beyond; "none" when it turns the
// line away.
std::string fixed_point_plane_of(const std::string& line, const option_setting& s) {
    std::vector<char> storage(line.size() + line_slack, ' ');
    std::copy(line.begin(), line.end(), storage.begin());
    std::vector<char> out(fixed_point_plane_room);
    coordinate_digits digits;
    char* end = fixed_point_plane_text(std::string_view(storage.data(), line.size()), out.data(),
                                       s.make_even, s.keep_decimals, digits);
    return end ? std::string(out.data(), end) : "none";
}

// A line of nine fixed-point fields is taken whole by the fixed-point fast path: it must be a
// triangle line and get the coordinates of the rule; any other line may be turned away. The lines
// of nine fixed-point numbers must be taken.
TEST(fixed_point_plane_text, gives_the_coordinates_of_the_rule_or_none) {
    std::mt19937 random(2203);
    long count = count_from("FIXED_POINT_PLANE_COUNT", 3000);
    for (const option_setting& setting : option_settings) {
        for (long i = 0; i < count; ++i) {
            bool fixed_point = i % 2 == 0;
            std::string line =
                trim_spaces(fixed_point ? coordinate_line(random) : random_line(random));
            if (i % 7 == 0) line = "Floor " + line;
            std::string text = fixed_point_plane_of(line, setting);
            if (fixed_point && i % 7 != 0) {
                EXPECT_NE(text, "none") << "[" << line << "], " << setting.name;
            }
            if (text != "none") {
                EXPECT_EQ(classify_line(line), raw_line_kind::triangle) << "[" << line << "]";
                EXPECT_EQ(text, coordinates_by_rule(line, setting.make_even, setting.keep_decimals))
                    << "[" << line << "], " << setting.name;
            }
            if (testing::Test::HasFailure()) return;
        }
    }
}

} // namespace
