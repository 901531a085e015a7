// The triangle text of a plane line, written into storage of the caller.
#pragma once

#include <cstddef>
#include <string_view>

// The bytes past the text's end that the writers below may overwrite: out needs room for the
// plane line's size and this many more.
constexpr std::size_t triangle_slack = 16;

// The triangle text of the plane line at out; gives its end, or null when the line yields no
// triangle. Takes the SSE2 way where the machine has it.
char* triangle_text_at(std::string_view plane_line, char* out);
