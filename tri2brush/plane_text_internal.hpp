// The two fast paths of the plane text, which its tests hold to the rule on their own. Each takes
// a line that line_slack spaces follow (field_text.hpp), writes at out the corners' text
// "x1 y1 z1 ) ( x2 y2 z2 ) ( x3 y3 z3" and gives its end, and leaves the digits of the nine
// coordinates; null for any other line, the bytes at out and the digits meaning nothing then.
#pragma once

#include "plane_values.hpp"

#include <cstddef>
#include <string_view>

// The most bytes whole_number_plane_text uses at out: nine fields of at most 7 bytes, each
// copied with the byte after it, and the two corners' " ) ( " in place of a space.
inline constexpr std::size_t whole_number_plane_room = 9 * 8 + 2 * 4;
// A line whose first nine fields are whole numbers as real_text writes them, 7 bytes at most
// (whole_number_text), made even when make_even is set; keeping decimals changes none of them.
char* whole_number_plane_text(std::string_view line, char* out, bool make_even,
                              coordinate_digits& digits);

// The most bytes fixed_point_plane_text uses at out: each coordinate's text and the separator
// after it take at most 17 + 5 bytes, and making a coordinate uses at most 32 from its start.
inline constexpr std::size_t fixed_point_plane_room = 9 * 32;
// A line whose first nine fields are fixed-point (fixed_point_text), under the options.
char* fixed_point_plane_text(std::string_view line, char* out, bool make_even, bool keep_decimals,
                             coordinate_digits& digits);
