#include "plane_to_triangle.hpp"

#include "channel_numbers.hpp"
#include "console.hpp"
#include "strings.hpp"

#include <cstddef>
#include <cstdint>

namespace brush2tri {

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

    // Keep the third ")" and the character after it; the texture part goes.
    std::string groups = trim_spaces(left_text(plane_line, static_cast<std::uint16_t>(third + 2)));

    // The parentheses are deleted, not replaced: groups written without spaces run together.
    std::string numbers;
    for (char c : groups)
        if (c != '(' && c != ')') numbers += c;
    numbers = trim_spaces(numbers);

    // Only the space byte is collapsed; a tab stays wherever it stands.
    std::string triangle;
    for (std::size_t k = 0; k < numbers.size(); ++k)
        if (k == 0 || numbers[k] != ' ' || numbers[k - 1] != ' ') triangle += numbers[k];
    return triangle;
}

void write_triangle(std::string_view plane_line) {
    std::optional<std::string> triangle = plane_to_triangle(plane_line);
    if (triangle) print_line(to_channel(raw_channel), trim_spaces(*triangle));
}

} // namespace brush2tri
