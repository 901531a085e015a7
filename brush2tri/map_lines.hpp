// What each line of a MAP file means to the conversion: brush-name comments, the "{" and "}"
// of entities and brushes, and the plane lines of an open brush.
#pragma once

#include <string_view>

// Interprets one line read from the MAP file; may read ahead one line and write to the RAW file.
void interpret_map_line(std::string_view line);
