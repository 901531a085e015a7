#include "plane_to_triangle.hpp"

#include "brush2tri_channels.hpp"
#include "console.hpp"

#include <cstddef>
#include <cstring>

std::optional<std::string> plane_to_triangle(std::string_view plane_line) {
    // The third ")" is looked for among all characters but the last, so that the one character
    // after it always exists.
    if (plane_line.size() < 2) return std::nullopt;
    const char* begin = plane_line.data();
    const char* last = begin + plane_line.size() - 1;
    const char* after = begin; // the character after the last ")" found
    for (int closing = 0; closing < 3; ++closing) {
        const char* found = static_cast<const char*>(
            std::memchr(after, ')', static_cast<std::size_t>(last - after)));
        if (!found) return std::nullopt;
        after = found + 1;
    }

    // Keep the third ")" and the character after it; the texture part goes. Then, in one pass:
    // the parentheses are deleted (not replaced, so groups written without spaces run
    // together), and a space is kept only after a kept character that is no space, which drops
    // the spaces at the start and makes every run of spaces one; a space left at the end goes.
    // Only the space byte counts; a tab stays wherever it stands. The pass has no branches
    // that depend on the characters, as digits and spaces alternate without a pattern.
    std::string triangle(static_cast<std::size_t>(after + 1 - begin), ' ');
    char* start = triangle.data();
    char* out = start;
    char kept_before = ' ';
    for (const char* c = begin; c <= after; ++c) {
        bool drop = *c == '(' || *c == ')' || (*c == ' ' && kept_before == ' ');
        *out = *c;
        out += !drop;
        kept_before = drop ? kept_before : *c;
    }
    if (out != start && out[-1] == ' ') --out;
    triangle.resize(static_cast<std::size_t>(out - start));
    return triangle;
}

void write_triangle(std::string_view plane_line) {
    std::optional<std::string> triangle = plane_to_triangle(plane_line);
    // The text has no space at either end already.
    if (triangle) print_line(to_channel(raw_channel), *triangle);
}
