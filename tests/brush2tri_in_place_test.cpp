// plane_to_triangle_into, which write_triangle uses with one string for the whole run, gives the
// text of plane_to_triangle whatever the string held before.
#include "plane_to_triangle.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(plane_to_triangle_into, gives_plane_to_triangle_in_a_reused_string) {
    const std::string alphabet = "(((   )))-12.5e\tx";
    std::mt19937 random(8);
    std::string triangle = std::string(300, '#'); // longer than any triangle text
    for (int n = 0; n < 20000; ++n) {
        std::string line = "(";
        std::size_t length = random() % 261;
        while (line.size() < length) line += alphabet[random() % alphabet.size()];
        std::optional<std::string> expected = plane_to_triangle(line);
        bool found = plane_to_triangle_into(line, triangle);
        ASSERT_EQ(found, expected.has_value()) << line;
        if (found) {
            ASSERT_EQ(triangle, *expected) << line;
        }
    }
}

} // namespace
