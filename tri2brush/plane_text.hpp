// The text of one plane line of the MAP file for a triangle line of the RAW file:
// "( x1 y1 z1 ) ( x2 y2 z2 ) ( x3 y3 z3 ) " and the texture text, each coordinate as real_text
// writes it under the two options. A fast path makes it from the fields' own digits for the lines
// nearly every file holds; the rule makes it for any line, and both give the same bytes.
#pragma once

#include "plane_values.hpp"

#include <string_view>

// The plane line of the trimmed line, with its CR LF, made at out by a fast path, and the digits
// of its coordinates for their values; gives its end. Null when no fast path takes the line: the
// bytes at out and the digits mean nothing then. A line taken is a triangle line.
char* plane_text_fast(std::string_view line, char* out, coordinate_digits& digits);
// The plane line of a trimmed triangle line by the rule, printed to the MAP file piece by piece,
// and its coordinates as written: a number too large for a real stops the program with the line
// cut after the coordinates before it.
void plane_text_by_rule(std::string_view line, written_number (&coordinates)[9]);
