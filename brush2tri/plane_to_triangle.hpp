// A plane line of a MAP brush becomes one RAW triangle line: the text of its three points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of the first three parenthesis groups of a plane line (stripped, starting with "("),
// without the parentheses and with runs of spaces made single; none when the line holds fewer
// than three ")" before its last character.
std::optional<std::string> plane_to_triangle(std::string_view plane_line);
// The same text put into triangle in place of what it held, its storage kept; false for none,
// and triangle is then left as it was.
bool plane_to_triangle_into(std::string_view plane_line, std::string& triangle);
// Writes the triangle text of the plane line as one line of the RAW file, or nothing.
void write_triangle(std::string_view plane_line);
