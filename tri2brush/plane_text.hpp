// The coordinates of a triangle line of fixed-point fields, made from the digits of its fields.
#pragma once

#include "digits_value.hpp"

#include <cstddef>
#include <string_view>

// The most bytes fixed_point_plane_text uses at out: each coordinate's text and the separator
// after it take at most 17 + 5 bytes, and making a coordinate uses at most 32 bytes from its start.
inline constexpr std::size_t fixed_point_plane_room = 9 * 32;

// The nine coordinates of the line, which line_slack spaces follow (padded_line.hpp), when its
// first nine fields are fixed-point (coordinate_text.hpp): writes at out their texts under the
// options, as real_text gives them, one space apart within a corner and " ) ( " between the
// corners, "x1 y1 z1 ) ( x2 y2 z2 ) ( x3 y3 z3", and gives the end; and leaves in digits the
// digits of the nine coordinates written (digits_value.hpp). Gives null for any other line, a
// line of fewer fields too; the bytes at out and the digits mean nothing then. A line it takes
// begins with a number that no exponent letter follows: it is a triangle line.
char* fixed_point_plane_text(std::string_view line, char* out, bool make_even, bool keep_decimals,
                             coordinate_digits& digits);
