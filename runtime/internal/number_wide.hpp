// The wide_real arithmetic under the number conversions: ten times a value, truncated; a quotient
// rounded to 53 bits; the rounding to a double; and the bits of a double that it and the fast
// paths of the digits take apart.
#pragma once

#include <cstdint>

// Holds every intermediate of the steps exactly, so no floating-point operation takes part.
using u128 = unsigned __int128;

// The bit above the 52 fraction bits of a double, and those bits.
inline constexpr std::uint64_t hidden_bit = std::uint64_t{1} << 52;
inline constexpr std::uint64_t fraction_mask = hidden_bit - 1;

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
// A zero a or b gives zero.
wide_real divide_53(wide_real a, wide_real b);
// w rounded to a double, ties to even, subnormals included; an overflow stops with error 2.
double to_real(wide_real w);
// The exact wide_real of a finite double (an infinity or NaN gets exponent 1024).
wide_real wide_of_real(double v);
