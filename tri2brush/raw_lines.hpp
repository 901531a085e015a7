// The lines of a RAW file: what kind each trimmed line is, its space-separated fields, and the
// coordinates of a triangle line under the two options.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class raw_line_kind { triangle, comment, name };

// A line that begins with a number is a triangle; else one holding a space is a comment; else it
// names a brush (the empty line too).
raw_line_kind classify_line(std::string_view line);
// Field n (from 0) of text: the bytes after the n-th space up to the next space or the end; empty
// when the text has n spaces or fewer.
std::string nth_field(std::string_view text, std::int16_t n);
// True when some byte of a equals some byte of b; false when either is empty.
bool any_char_in(std::string_view a, std::string_view b);
// Coordinate n (0 to 8) of a trimmed triangle line, rounded or made even as the options ask.
double coordinate(std::string_view line, std::int16_t n);
