// The lines of a RAW file: what kind each trimmed line is, the coordinates of a triangle line
// under the two options, and what its fields hold that is not nine plain numbers.
#pragma once

#include "troubles.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

enum class raw_line_kind { triangle, comment, name };

// A line that begins with a number is a triangle; else one holding a space is a comment; else it
// names a brush (the empty line too).
raw_line_kind classify_line(std::string_view line);
// Coordinate n (0 to 8) of a trimmed triangle line, rounded or made even as the options ask.
// Stops with error 2 when the field's number is too large for a real.
double coordinate(std::string_view line, std::int16_t n);
// The first of the five field troubles (troubles.hpp) a trimmed triangle line has: two spaces
// in a row or a tab among its first nine fields, fewer than nine, a number after the ninth, a
// field that is not wholly a number; none for a line of nine plain numbers.
std::optional<trouble> field_trouble(std::string_view line);
// Whether a number stands in a field after the ninth, for a line of more than nine fields whose
// first nine a fast path took.
bool numbers_after_the_ninth(std::string_view line);
