// The step under the coordinates of a RAW line, for its tests.
#pragma once

#include <cstdint>
#include <string_view>

// Field n (from 0) of text, as a view into it: the bytes after the n-th space up to the next
// space or the end; empty when the text has n spaces or fewer. Every single space separates.
std::string_view nth_field(std::string_view text, std::int16_t n);
