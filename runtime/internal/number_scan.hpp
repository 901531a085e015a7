// The scan under text_value and numeric_length: what it finds at the start of a text, and the
// two steps of text_value, each by its fast path where one applies and else by the rule
// (number_fast.hpp, number_rule.hpp). The runtime's own: the programs see the numbers only
// through number_text.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The decimal exponent of a scan is held within plus or minus this. Beyond it the outcome no
// longer depends on the exponent (from 309 on every mantissa overflows, from -343 down every
// mantissa gives zero, and an exponent part moves it by at most 1000), and 10^4000 keeps the
// wide exponent in its range. Only texts of more than 3,000 bytes get near it.
inline constexpr int decimal_exponent_limit = 4000;

// What the scan finds at the start of a text.
struct number_scan {
    std::size_t length;         // bytes from the start of the text to the end of the number
                                // (leading spaces included); 0 when there is no number
    bool decimal;               // the decimal form; otherwise an integer form ($ % &)
    std::int32_t integer_value; // an integer form: the accumulator as a signed 32-bit value
    bool negative;              // the decimal form: a "-" sign was read
    std::uint64_t mantissa;     // the decimal form: the mantissa m, below 10 * 2^60
    int exponent;               // the decimal form: the decimal exponent E
};

// The number at the start of text, after leading spaces; length 0 when there is none.
number_scan scan_number(std::string_view text);
// m * 10^E by the wide_real steps, negated when asked; +0 for m = 0. E is first held within plus
// or minus decimal_exponent_limit. Stops the program with error 2 when the value is too large
// for a double.
double decimal_value(bool negative, std::uint64_t mantissa, int exponent);
