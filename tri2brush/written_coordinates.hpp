// The values of the coordinates of a plane line, read from the text written for them: what an
// editor reads from the MAP file, exactly.
#pragma once

#include "plane_geometry.hpp"

#include <cstdint>
#include <string_view>

// The value of a coordinate's text as real_text writes it: an optional "-", digits with an
// optional point among them, and an optional exponent part "E" with its sign and digits.
written_number read_written_number(std::string_view text);
// The nine coordinates of the corners' text of a plane line, "x1 y1 z1 ) ( x2 y2 z2 ) ( x3 y3
// z3" as the writer lays it out, followed by a space, each as read_written_number reads it.
// The text may be read up to eight bytes past that space.
void read_plane_coordinates(const char* text, written_number (&coordinates)[9]);
