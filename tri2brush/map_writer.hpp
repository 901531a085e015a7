// Every byte of the MAP file, written to the output channel: one world entity whose brushes are
// opened by the RAW name lines and hold a plane line for every triangle line, every plane in a
// brush and no brush empty. The writer judges each brush and notes the troubles it meets.
#pragma once

#include <string_view>

// The entity's opening brace and its two key/value lines.
void write_header();
// The plane line of any trimmed triangle line, by the rule; a brush opens first when none is.
void write_plane(std::string_view line);
// The same plane line for a trimmed line that a fast path of the plane text takes
// (plane_text.hpp), which makes it a triangle line. False, with nothing written, for any other
// line, which the caller then classifies and hands to write_plane if it is a triangle line.
bool write_plane_fast(std::string_view line);
// The trimmed line behind "// ".
void write_comment(std::string_view line);
// Ends the group before: closes the open brush, or leaves a waiting one's comments. Then a
// brush named by the trimmed line waits for its first plane.
void start_brush(std::string_view line);
// Ends the last group as start_brush does and closes the entity. The file ends with the CR LF
// after the last brace.
void write_trailer();
