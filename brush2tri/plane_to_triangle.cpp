#include "plane_to_triangle.hpp"

#include "brush2tri_channels.hpp"
#include "console.hpp"

#include <cstddef>

std::optional<std::string> plane_to_triangle(std::string_view plane_line) {
    // The third ")" is looked for among all characters but the last, so that the one character
    // after it always exists.
    std::size_t third = 0;
    int closing = 0;
    for (std::size_t k = 0; k + 1 < plane_line.size(); ++k) {
        if (plane_line[k] == ')' && ++closing == 3) {
            third = k;
            break;
        }
    }
    if (closing < 3) return std::nullopt;

    // Keep the third ")" and the character after it; the texture part goes. Then, in one pass:
    // the parentheses are deleted (not replaced, so groups written without spaces run
    // together), spaces at both ends are dropped and every run of spaces becomes one space.
    // Only the space byte counts; a tab stays wherever it stands.
    std::string_view groups = plane_line.substr(0, third + 2);
    std::string triangle(groups.size(), ' ');
    std::size_t length = 0;
    bool space_before = false;
    for (char c : groups) {
        if (c == '(' || c == ')') continue;
        if (c == ' ') {
            space_before = length > 0;
            continue;
        }
        if (space_before) triangle[length++] = ' ';
        triangle[length++] = c;
        space_before = false;
    }
    triangle.resize(length);
    return triangle;
}

void write_triangle(std::string_view plane_line) {
    std::optional<std::string> triangle = plane_to_triangle(plane_line);
    // The text has no space at either end already.
    if (triangle) print_line(to_channel(raw_channel), *triangle);
}
