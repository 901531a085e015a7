// The text form of numbers: reading a number at the start of a text, writing a real as text,
// rounding, and the decimal text of a 16-bit integer. All are pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The working format of the conversions: value = (negative ? -1 : 1) * significand * 2^(exponent
// - 63). The significand has its top bit set for every value but zero, which has significand 0.
// The exponent ranges over -16382 to 16383.
struct wide_real {
    bool negative;
    std::uint64_t significand;
    int exponent;
};

// Ten times w, truncated toward zero to 64 significant bits.
wide_real times_ten(wide_real w);
// a / b rounded to 53 significant bits, ties to even (the low 11 bits come out zero).
wide_real divide_53(wide_real a, wide_real b);
// w rounded to a double, ties to even, subnormals included; an overflow stops with error 2.
double to_real(wide_real w);
// The exact wide_real of a finite double.
wide_real wide_of_real(double v);

// The value of the number at the start of text, after leading spaces; +0 when there is none.
// Stops with error 2 when the number is too large for a double.
double text_value(std::string_view text);
// The count of bytes from the start of text to the end of its number; 0 when there is none.
int numeric_length(std::string_view text);
// The text of a real: 1 to 23 characters, 15 significant digits at most.
std::string real_text(double v);
// The nearest whole number, ties to even; keeps the sign, so -0.3 gives -0.
double round_whole(double v);
// The value with its fraction dropped toward zero; keeps the sign.
double integer_part(double v);
// "-" for a negative n, then the decimal digits of |n|.
std::string integer_text(std::int16_t n);
