// What each line of a MAP file means to the conversion: brush-name comments, the "{" and "}"
// of entities and brushes, and the plane lines of an open brush.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct map_reader {
    bool in_brush;               // a brush is open; its plane lines are converted
    std::string brush_name;      // the name for the current or the next brush; empty: none yet
    bool name_written;           // the name line of the current brush is in the RAW file
    std::int16_t unnamed_count;  // the number of the next counter name; wraps after 32767
    std::int64_t saved_position; // where the MAP file stood before the look-ahead of a "{"
};

// The interpretation state for the whole run; all members false, empty or zero at start.
extern map_reader map_reader_state;

// The name a brush-name comment line gives: the text strictly between its first and its last
// single quote; empty when the line holds fewer than two.
std::string name_in_comment(std::string_view line);
// Interprets one line read from the MAP file; may read ahead one line and write to the RAW file.
void interpret_map_line(std::string_view line);
