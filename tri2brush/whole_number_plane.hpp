// The coordinates of a triangle line of whole numbers, the most common RAW line, copied from the
// line's own bytes.
#pragma once

#include "digits_value.hpp"

#include <cstddef>
#include <string_view>

// The most bytes whole_number_plane_text uses at out: nine fields of at most 7 bytes, each
// copied with the byte after it, and the two corners' " ) ( " in place of a space.
inline constexpr std::size_t whole_number_plane_room = 9 * 8 + 2 * 4;

// The nine coordinates of the line, which line_slack spaces follow (padded_line.hpp), when its
// first nine fields are whole numbers written as real_text writes them: an optional "-" and
// digits, 7 bytes at most, "0" alone or without a leading zero, and no "-0". Writes at out their
// texts laid out as fixed_point_plane_text lays them out, made even when make_even is set
// (keeping decimals changes nothing for a whole number), and gives the end; and leaves in digits
// the digits of the nine coordinates written, for their values. Gives null for every other line;
// the bytes at out and the digits mean nothing then. A line it takes begins with a number: it is
// a triangle line.
char* whole_number_plane_text(std::string_view line, char* out, bool make_even,
                              coordinate_digits& digits);
