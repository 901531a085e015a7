// The lines of a RAW file: what kind each trimmed line is, its space-separated fields, and the
// coordinates of a triangle line under the two options.
#pragma once

#include <cstdint>
#include <string_view>

enum class raw_line_kind { triangle, comment, name };

// A line that begins with a number is a triangle; else one holding a space is a comment; else it
// names a brush (the empty line too).
raw_line_kind classify_line(std::string_view line);
// Field n (from 0) of text, as a view into it: the bytes after the n-th space up to the next
// space or the end; empty when the text has n spaces or fewer.
std::string_view nth_field(std::string_view text, std::int16_t n);
// Coordinate n (0 to 8) of a trimmed triangle line, rounded or made even as the options ask.
// Stops with error 2 when the field's number is too large for a real.
double coordinate(std::string_view line, std::int16_t n);
