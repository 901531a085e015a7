// The two ways of the triangle text, which give the same bytes for every line and which their
// tests hold to each other: the scalar way on any machine, and sixteen bytes at a time with SSE2.
#pragma once

#include "simd.hpp"

#include <string_view>

// The triangle text of the plane line at out, as triangle_text_at gives it, with memchr and
// 64-bit arithmetic, on any machine.
char* triangle_text_scalar(std::string_view plane_line, char* out);
#ifdef HAVE_SSE2
// The same for the layout editors write, its groups read sixteen bytes at a time; reads no
// byte outside the line. Lines of another layout go on to triangle_text_scalar.
char* triangle_text_sse2(std::string_view plane_line, char* out);
#endif
