// The plane line of a triangle line of whole numbers, the most common RAW line, written from
// the line's own bytes.
#pragma once

#include <string_view>

// Writes the plane line of a trimmed line whose first nine fields are whole numbers written as
// real_text writes them: an optional "-" and digits, 7 bytes at most, "0" alone or without a
// leading zero, and no "-0"; the line is at most 261 bytes long, as every line read is. Gives
// false, having written nothing, for every other line. A line it takes is a triangle line, and
// its plane line is the one write_plane writes.
bool write_whole_number_plane(std::string_view line);
