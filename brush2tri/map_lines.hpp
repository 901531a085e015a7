// What each line of a MAP file means to the conversion: brush-name comments, the "{" and "}"
// of entities and brushes, and the plane lines of an open brush.
#pragma once

#include <string>
#include <string_view>

// The name a brush-name comment line gives: the text strictly between its first and its last
// single quote; empty when the line holds fewer than two.
std::string name_in_comment(std::string_view line);
// Interprets one line read from the MAP file; may read ahead one line and write to the RAW file.
void interpret_map_line(std::string_view line);
