// A plane line of a MAP brush becomes one RAW triangle line: the text of its three points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of the first three parenthesis groups of a plane line (stripped, starting with "("),
// without the parentheses and with runs of spaces made single; none when the line holds fewer
// than three ")" before its last character.
std::optional<std::string> plane_to_triangle(std::string_view plane_line);
// Writes the triangle text of the plane line as one line of the RAW file, or nothing.
void write_triangle(std::string_view plane_line);
