// The text form of numbers: reading a number at the start of a text, writing a real as text,
// rounding, and the decimal text of a 16-bit integer. All are pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The decimal exponent of a scan is held within plus or minus this. Beyond it the outcome no
// longer depends on the exponent (from 309 on every mantissa overflows, from -343 down every
// mantissa gives zero, and an exponent part moves it by at most 1000), and 10^4000 keeps the
// wide exponent in its range. Only texts of more than 3,000 bytes get near it.
inline constexpr int decimal_exponent_limit = 4000;

// What the scan shared by text_value and numeric_length finds at the start of a text.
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
// m * 10^E by the wide_real steps, negated when asked; +0 for m = 0; stops with error 2 when
// too large for a double. E is first held within plus or minus decimal_exponent_limit.
double decimal_value(bool negative, std::uint64_t mantissa, int exponent);
// The value that text_value gives for the text of the scan; stops with error 2 as it does.
double scan_value(const number_scan& scan);
// False when scan_value of the scan cannot stop the program: only a decimal number with a
// positive exponent can be too large for a double (m * 10^E with E <= 0 is at most m, below
// 10 * 2^60, and an integer form holds 32 bits).
inline bool scan_value_may_overflow(const number_scan& scan) {
    return scan.length != 0 && scan.decimal && scan.mantissa != 0 && scan.exponent > 0;
}

// The value of the number at the start of text, after leading spaces; +0 when there is none.
// Stops with error 2 when the number is too large for a double.
double text_value(std::string_view text);
// The count of bytes from the start of text to the end of its number; 0 when there is none.
// (A count beyond the range of int, possible only for texts of gigabytes, gives INT_MAX.)
int numeric_length(std::string_view text);
// The text of a real: 1 to 23 characters, 15 significant digits at most. An infinity or NaN,
// which no conversion gives, is written "INF", "-INF" or "NAN".
std::string real_text(double v);
// Appends the bytes of real_text(v) to text; allocates only when text has no room for them.
void append_real_text(std::string& text, double v);
// Appends the bytes of real_text(scan_value(scan)), as append_real_text does. For a decimal of
// at most 15 significant digits and an exponent from -22 to 0, most numbers in files, that text
// is the number's own digits laid out again, and no double is made.
void append_value_text(std::string& text, const number_scan& scan);
// The nearest whole number, ties to even; keeps the sign, so -0.3 gives -0.
double round_whole(double v);
// The value with its fraction dropped toward zero; keeps the sign.
double integer_part(double v);
// "-" for a negative n, then the decimal digits of |n|.
std::string integer_text(std::int16_t n);
