// Every byte of the MAP file, written to the output channel: one world entity whose brushes are
// opened by the RAW name lines and hold a plane line for every triangle line.
#pragma once

#include <string_view>

// The entity's opening brace and its two key/value lines.
void write_header();
// The plane line of a trimmed triangle line: three corners and the fixed texture text.
void write_plane(std::string_view line);
// The same for a trimmed line that the writer knows at once to be a triangle line, one whose
// fields it can write from their own digits: they begin with a number. Gives false, having
// written nothing, for any other line.
bool write_plane_at_once(std::string_view line);
// The trimmed line behind "// ".
void write_comment(std::string_view line);
// Closes the open brush if there is one, then opens one named by the trimmed line.
void start_brush(std::string_view line);
// Closes the last brush and the entity; the file ends with a NUL byte.
void write_trailer();
