// The text of a coordinate made straight from the digits of its field, for the plain decimal
// fields that nearly every RAW file holds. It is the text that real_text gives for the
// coordinate of the field under the two options, with no double made on the way.
#pragma once

#include "program_state.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A line handed to plain_coordinate_text lies in storage that holds, right after the line, this
// many more bytes, the first of them a space. The digits are looked at eight bytes at a time and
// some bytes are copied sixteen at a time; nothing past the space is used.
inline constexpr std::size_t line_slack = 16;

// Where the text of a coordinate ends in the output and where its field ends in the line.
struct coordinate_piece {
    char* text_end;        // null when the field is not plain; the bytes at out mean nothing then
    const char* field_end; // for a plain field the space after it, or the end of the line
};

// The field that begins at field, no further than the line's end, is plain when it is an
// optional "-", one or more digits, optionally a point and more digits, 15 digits at most, and
// then ends; and when its coordinate has at most 12 digits before the point. For a plain field
// it writes real_text of the field's coordinate at out, under the options make_even and
// keep_decimals, using at most the 32 bytes there.

// // Why the digits give exactly what the general steps give. A plain field is an optional "-",
// W >= 1 whole digits, optionally "." and F >= 0 fraction digits, W + F <= 15, and nothing more.
// - The scan reads it whole: the mantissa m is the integer of all W + F digits, below 10^15 and
//   so below the mantissa limit 2^60 (no digit is turned away), and E = -F.
// - text_value: +0 when m = 0; else x = m * 10^-F rounded to the nearest double (m < 2^53 and
//   E from -22 to 0 is the case in which the value shortcut is exact), negated for "-".
// - round_whole(x), options N,N: let q be the whole digits' integer, r the fraction digits'
//   integer and h = 5 * 10^(F-1), so that |x| rounds from v = q + r * 10^-F. For F = 0, x is the
//   whole number q. Otherwise q + 1/2 is a double (q < 10^15 < 2^52), and v lies at least 10^-F
//   from it unless r = h. The doubles around q + 1/2 are spaced at most (q + 1) * 2^-52, below
//   10^(15-F) * 2^-52 < 0.23 * 10^-F, so rounding v to a double cannot reach or cross q + 1/2
//   when r != h: r < h gives q <= |x| < q + 1/2 and round_whole gives q; r > h gives
//   q + 1/2 < |x| <= q + 1 and q + 1. For r = h, v = q + 1/2 is exact and the tie goes to the
//   even one of q and q + 1. The sign is that of x; a result of 0 is written "0" either way.
//   In digits: the first fraction digit above 5, or 5 with a non-zero digit after it or an odd
//   last whole digit, adds 1 to the whole digits; anything else keeps them.
// - make_even: on a whole w with |w| < 2^53, w * 0.5 is exact, integer_part drops the half of
//   an odd w toward zero, and doubling is exact: |w| loses 1 when it is odd. In digits: an odd
//   last digit goes down by one, which never borrows.
// - real_text of a whole number a: "0" for 0 (also -0); below 10^12 the plain form of its own
//   digits, "-" first when negative (the whole-number digits shortcut). At or above 10^12 it is
//   the exponent form, which is left to the general steps.
// - keep_decimals: real_text(x) for m < 10^15 and E from -22 to 0 is the layout of the text's
//   own significant digits with the point D = (digits of m) + E (append_value_text). With the
//   leading zeros of the whole part and the trailing zeros of the fraction dropped, that layout
//   is the whole digits (or "0" when none are left), then "." and the fraction digits when any
//   are left, as long as it is the plain form: D <= 12, that is at most 12 whole digits, and
//   D >= -5, that is at most 5 zeros after the point before the first digit of a value below 1.
namespace coordinate_digits {

inline constexpr int most_digits = 15;
inline constexpr int most_whole_digits = 12; // below 10^12 a whole number is written as its digits
inline constexpr int most_leading_zeros = 5; // 0.000001 is the smallest value in the plain form

constexpr std::uint64_t every_byte(std::uint8_t byte) {
    return 0x0101010101010101u * byte;
}

// The count of digit characters at the start of the eight bytes at p, 0 to 8. A byte b is a
// digit when b < 0x80 and 0x30 <= b <= 0x39: with its top bit cleared, adding 0x50 sets the top
// bit exactly from 0x30 on and adding 0x46 exactly from 0x3A on, and no sum carries into the
// next byte.
inline int digit_run(const char* p) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    std::uint64_t low = bytes & every_byte(0x7F);
    std::uint64_t digits = (low + every_byte(0x50)) & ~(low + every_byte(0x46)) & ~bytes;
    std::uint64_t others = ~digits & every_byte(0x80);
    return std::countr_zero(others) / 8; // 8 when all are digits: countr_zero(0) is 64
}

// Past the digits that begin at p; the space after the line stops it at the latest.
inline const char* skip_digits(const char* p) {
    for (;;) {
        int run = digit_run(p);
        p += run;
        if (run < 8) return p;
    }
}

inline bool is_odd_digit(char c) {
    return (c & 1) != 0; // "0" is 0x30
}

// True when a digit from p up to before end is not "0".
inline bool any_non_zero(const char* p, const char* end) {
    for (; p < end; ++p)
        if (*p != '0') return true;
    return false;
}

// Adds 1 to the count digits at out; false when that makes them more than 12.
inline bool add_one(char* out, int& count) {
    int i = count - 1;
    while (i >= 0 && out[i] == '9') out[i--] = '0';
    if (i >= 0) {
        ++out[i];
        return true;
    }
    // All were nines: one and as many zeros.
    if (count == most_whole_digits) return false;
    out[0] = '1';
    out[count++] = '0';
    return true;
}

// Writes "0", the text of both zeros; gives its end.
inline char* zero_text(char* out) {
    out[0] = '0';
    return out + 1;
}

} // namespace coordinate_digits

inline coordinate_piece plain_coordinate_text(const char* field, char* out) {
    using namespace coordinate_digits;
    const char* p = field;
    bool negative = *p == '-';
    p += negative;
    const char* whole = p;
    p = skip_digits(p);
    int whole_count = static_cast<int>(p - whole);
    const char* fraction = p;
    int fraction_count = 0;
    if (*p == '.') {
        fraction = p + 1;
        p = skip_digits(fraction);
        fraction_count = static_cast<int>(p - fraction);
    }
    coordinate_piece piece{nullptr, p};
    if (*p != ' ' || whole_count == 0 || whole_count + fraction_count > most_digits) return piece;
    while (whole_count > 1 && *whole == '0') { // leading zeros count for nothing
        ++whole;
        --whole_count;
    }
    if (whole_count > most_whole_digits) return piece;

    // The digits go after the room for a sign; a result of zero is written "0" without one.
    char* digits = out + (negative ? 1 : 0);
    out[0] = '-';
    std::memcpy(digits, whole, 16);
    int length = whole_count;
    if (keep_decimals) {
        while (fraction_count > 0 && fraction[fraction_count - 1] == '0') --fraction_count;
        if (whole_count == 1 && *whole == '0') {
            if (fraction_count == 0) return {zero_text(out), p};
            int leading_zeros = 0;
            while (fraction[leading_zeros] == '0') ++leading_zeros; // a non-zero digit follows
            if (leading_zeros > most_leading_zeros) return piece;
        }
        if (fraction_count > 0) {
            digits[length++] = '.';
            std::memcpy(digits + length, fraction, 16);
            length += fraction_count;
        }
        return {digits + length, p};
    }

    if (fraction_count > 0 && fraction[0] >= '5') {
        bool up = fraction[0] > '5' || any_non_zero(fraction + 1, fraction + fraction_count) ||
                  is_odd_digit(whole[whole_count - 1]);
        if (up && !add_one(digits, length)) return piece;
    }
    if (make_even && is_odd_digit(digits[length - 1])) --digits[length - 1];
    if (length == 1 && digits[0] == '0') return {zero_text(out), p};
    return {digits + length, p};
}
