// The text form of numbers: reading the number at the start of a text, writing a real as text,
// the two roundings to whole numbers, and the decimal text of a 16-bit integer. Pure functions
// but one: text_value stops the program with error 2 when a number is too large for a double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value of the number at the start of text, after leading spaces; +0 when there is none.
// Stops the program with error 2 (runtime_error.hpp) when the number is too large for a
// double: the one operation here that may stop.
double text_value(std::string_view text);
// The count of bytes from the start of text to the end of its number; 0 when there is none.
// (A count beyond the range of int, possible only for texts of gigabytes, gives INT_MAX.)
int numeric_length(std::string_view text);
// The text of a real: 1 to 23 characters, 15 significant digits at most. An infinity or NaN,
// which no conversion gives, is written "INF", "-INF" or "NAN".
std::string real_text(double v);
// The nearest whole number, ties to even; keeps the sign, so -0.3 gives -0.
double round_whole(double v);
// The value with its fraction dropped toward zero; keeps the sign.
double integer_part(double v);
// "-" for a negative n, then the decimal digits of |n|.
std::string integer_text(std::int16_t n);
