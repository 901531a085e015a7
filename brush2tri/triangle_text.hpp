// The triangle text of a plane line, written into storage of the caller. Two ways give the same
// bytes for every line: the scalar way on any machine, and sixteen bytes at a time with SSE2.
#pragma once

#include "simd.hpp"

#include <cstddef>
#include <string_view>

// The bytes past the text's end that the writers below may overwrite: out needs room for the
// plane line's size and this many more.
constexpr std::size_t triangle_slack = 16;

// The triangle text of the plane line at out; gives its end, or null when the line yields no
// triangle. Takes the SSE2 way where the machine has it.
char* triangle_text_at(std::string_view plane_line, char* out);
// The same with memchr and 64-bit arithmetic, on any machine.
char* triangle_text_scalar(std::string_view plane_line, char* out);
#ifdef HAVE_SSE2
// The same for the layout editors write, its groups read sixteen bytes at a time; reads no
// byte outside the line. Lines of another layout go on to triangle_text_scalar.
char* triangle_text_sse2(std::string_view plane_line, char* out);
#endif
