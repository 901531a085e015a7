// The text of a coordinate made straight from the digits of its field, for the fixed-point fields
// (digits and a point, no exponent) that nearly every RAW file holds. It is the text that real_text
// gives for the coordinate of the field under the two options, with no double made on the way. The
// functions read the field and write at out, nothing else.
#pragma once

#include "digit_rounding.hpp"
#include "digit_runs.hpp"
#include "digits_value.hpp"

#include <bit>
#include <cstring>

// Where the text of a coordinate ends in the output and where its field ends in the line; and
// for the plane's shape the digits of its value, right-aligned (digits_value.hpp), when it has
// at most eight before its point and eight after it.
struct coordinate_piece {
    char* text_end;        // null when the field is not fixed-point; the bytes at out mean nothing
    const char* field_end; // for a fixed-point field the space after it, or the end of the line
    std::uint64_t digits = 0;   // the whole digits
    std::uint64_t fraction = 0; // the fraction digits, fraction_count of them
    int fraction_count = 0;
    bool usable = false;   // the digits hold the value, its sign aside
    bool negative = false; // the field begins with "-"; a value of 0 written "0" stays 0 negated
};

// The count digits at p, 0 to 8, right-aligned as coordinate_digits holds them. The shift is
// 64 - 8 * count written as -8 * count modulo 64: the machine's shift takes its count modulo 64
// by itself, so the form costs two steps fewer.
inline std::uint64_t written_digits(const char* p, int count) {
    return count == 0 ? 0 : eight_bytes_at(p) << ((0u - 8u * static_cast<unsigned>(count)) & 63);
}

// The field that begins at field, no further than the line's end, is fixed-point when it is an
// optional "-", one or more digits, optionally a point and more digits, 15 digits at most, and
// then ends; and when its coordinate has at most 12 digits before the point. For a fixed-point
// field fixed_point_text writes real_text of the field's coordinate at out, under the options
// make_even and keep_decimals, using at most the 32 bytes there. The line lies in storage with
// line_slack spaces after it (padded_line.hpp).
inline coordinate_piece fixed_point_text(const char* field, char* out, bool make_even,
                                         bool keep_decimals);
// The same for any fixed-point field, by the digit rules below alone; fixed_point_text hands it
// the fields that short_rounded_text and short_kept_text, its few steps for the most common ones,
// do not settle.
coordinate_piece any_fixed_point_text(const char* field, char* out, bool make_even,
                                      bool keep_decimals);
// Adds 1 to the count digits at digits: the nines at the end become zeros and the digit before
// them goes up by one; all nines give a 1 and one zero more. Gives the new count.
int add_one_past_nines(char* digits, int count);

// Why the digits give exactly what the rule gives. A fixed-point field is an optional "-",
// W >= 1 whole digits, optionally "." and F >= 0 fraction digits, W + F <= 15, and nothing more.
// - The scan reads it whole: the mantissa m is the integer of all W + F digits, below 10^15 and
//   so below the mantissa limit 2^60 (no digit is turned away), and E = -F.
// - text_value: +0 when m = 0; else x = m * 10^-F rounded to the nearest double (m < 2^53 and
//   E from -22 to 0 is the case in which the value's fast path is exact), negated for "-".
// - round_whole(x), options N,N: rounds_up (digit_rounding.hpp) on the digits; a result of 0 is
//   written "0" either way.
// - make_even: made_even (digit_rounding.hpp) on the whole digits.
// - real_text of a whole number a: "0" for 0 (also -0); below 10^12 the fixed-point form of its
//   own digits, "-" first when negative (the fast path of whole-number digits). At or above 10^12
//   it is the exponent form, which is left to the rule.
// - keep_decimals: real_text(x) for m < 10^15 and E from -22 to 0 is the layout of the text's
//   own significant digits with the point D = (digits of m) + E. The value q = m * 10^E has at
//   most 15 significant digits, so R0 = q / 10^(D-1), scaled into [1, 10), is a multiple of
//   10^-14. x lies within 2^-53 of q relatively; real_text's rule then scales x with one rounding
//   to 53 bits (and, below 0.001, multiplications by ten that lose less than 2^-63 each), so its
//   R lies within 10 * 2.3 * 10^-16 of R0. As for whole numbers (whole_digits in the runtime),
//   the rounding on the 16th digit then gives back the digits of R0 and its point; where R0 is
//   1 and R falls below it, or R0 is near 10, the carry out of the first digit moves the point to
//   the same place. With the leading zeros of the whole part and the trailing zeros of the
//   fraction dropped, that layout is the whole digits (or "0" when none are left), then "." and
//   the fraction digits when any are left, as long as it is the fixed-point form: D <= 12, that
//   is at most 12 whole digits, and D >= -5, that is at most 5 zeros after the point before the
//   first digit of a value below 1.

// The first steps of the short ways below: the field's sign, its whole digits counted among the
// sixteen bytes from the first of them, and those bytes copied to out after the room for a "-"
// (out[0] holds one), where digits points. digits is null, and nothing written, when the field
// has no whole digit, a leading zero or more than most_whole_digits of them.
struct short_field {
    bool negative;
    const char* whole;
    unsigned others; // bit i set where byte i from whole is no digit; bit 16 for the bytes after
    int whole_count;
    char* digits;
};
inline short_field short_field_at(const char* field, char* out, int most_whole_digits) {
    bool negative = *field == '-';
    const char* whole = field + (negative ? 1 : 0);
    // Bit 16 stands for the bytes after the sixteen: a count of 16 is a field too long here.
    unsigned others = non_digit_mask(whole) | 1u << 16;
    int whole_count = std::countr_zero(others);
    if (static_cast<unsigned>(whole_count - 1) >= static_cast<unsigned>(most_whole_digits) ||
        *whole == '0')
        return {negative, whole, others, whole_count, nullptr};
    char* digits = out + (negative ? 1 : 0);
    out[0] = '-';
    std::memcpy(digits, whole, 16);
    return {negative, whole, others, whole_count, digits};
}

// The fields of most RAW files, rounded to whole numbers (keep_decimals not set) and made even
// when make_even is set: no leading zero, at most 11 digits before the point, and the digits,
// the point and the space after them within the sixteen bytes from the first digit (so at most
// 14 digits); a carry past the last whole digit included. The sixteen bytes are looked at once:
// the first byte that is no digit ends the whole digits, the second the fraction. For such a
// field short_rounded_text writes what fixed_point_text writes, using at most 17 bytes at
// out and reading no more than the sixteen bytes from the first digit and the eight from the
// field's end on; for any other its text_end is null.
inline coordinate_piece short_rounded_text(const char* field, char* out, bool make_even) {
    constexpr coordinate_piece refused{nullptr, nullptr};
    short_field f = short_field_at(field, out, 11);
    if (!f.digits) return refused;
    // Without a leading zero the number is at least 1; it is 0 only where making even takes 1
    // down, and that is written "0" without a sign.
    bool negative = f.negative;
    const char* whole = f.whole;
    unsigned others = f.others;
    int whole_count = f.whole_count;
    const char* end = whole + whole_count;
    char* digits = f.digits;
    char last = whole[whole_count - 1];
    if (*end == '.') {
        // The fraction ends at the second byte that is no digit; a count of 16 looks at the
        // first digit, which is no space.
        int end_count = std::countr_zero(others & (others - 1));
        if (whole[end_count & 15] != ' ') return refused;
        const char* fraction = end + 1;
        end = whole + end_count;
        bool up = rounds_up(last, fraction, static_cast<int>(end - fraction));
        // A carry gives at most 12 digits, below 10^12, ending in a 0, which making even keeps,
        // and never zero.
        if (up && last == '9') {
            int count = add_one_past_nines(digits, whole_count);
            return {digits + count, end, written_digits(digits, count), 0, 0, count <= 8, negative};
        }
        last = static_cast<char>(last + (up ? 1 : 0));
    } else if (*end != ' ') {
        return refused;
    }
    if (make_even) {
        last = static_cast<char>(made_even(static_cast<unsigned char>(last), 0));
        if (whole_count == 1 && last == '0') {
            out[0] = '0';
            return {out + 1, end, written_digits(out, 1), 0, 0, true, negative};
        }
    }
    digits[whole_count - 1] = last;
    std::uint64_t written = written_digits(digits, whole_count);
    return {digits + whole_count, end, written, 0, 0, whole_count <= 8, negative};
}

// The fields of most RAW files with their decimals kept: no leading zero, 1 to 8 digits before
// the point, at most 8 after it, and the digits, the point and the space after them within the
// sixteen bytes from the first digit. Their text is the field's own bytes less the zeros that end
// the fraction, and less the point when nothing is left after it, "-" kept: the layout of the
// header with D = W <= 8 and no leading zero to drop. For such a field short_kept_text writes what
// fixed_point_text writes, using at most 17 bytes at out and reading no more than the sixteen
// bytes from the first digit and the eight from the fraction's first digit on; for any other its
// text_end is null.
inline coordinate_piece short_kept_text(const char* field, char* out) {
    constexpr coordinate_piece refused{nullptr, nullptr};
    short_field f = short_field_at(field, out, 8);
    if (!f.digits) return refused;
    bool negative = f.negative;
    const char* whole = f.whole;
    unsigned others = f.others;
    int whole_count = f.whole_count;
    const char* end = whole + whole_count;
    char* digits = f.digits;
    std::uint64_t whole_digits = eight_bytes_at(whole)
                                 << ((0u - 8u * static_cast<unsigned>(whole_count)) & 63);
    if (*end != '.') {
        if (*end != ' ') return refused;
        return {digits + whole_count, end, whole_digits, 0, 0, true, negative};
    }
    // The fraction ends at the second byte that is no digit; a count of 16 looks at the first
    // digit, which is no space.
    int end_count = std::countr_zero(others & (others - 1));
    int fraction_count = end_count - whole_count - 1;
    if (whole[end_count & 15] != ' ' || fraction_count > 8) return refused;
    // The fraction's digits as 0 to 9 at the top of eight bytes, its last digit highest: the zero
    // bytes above its last digit that is not 0 are the zeros that end it.
    std::uint64_t fraction_bytes = eight_bytes_at(end + 1);
    unsigned shift = (0u - 8u * static_cast<unsigned>(fraction_count)) & 63;
    std::uint64_t fraction_values = (fraction_bytes ^ every_byte('0')) << shift;
    int kept = fraction_count == 0 ? 0 : fraction_count - std::countl_zero(fraction_values) / 8;
    if (kept < 0) kept = 0; // every digit 0: countl_zero counts the whole 64 bits
    std::uint64_t fraction_digits = fraction_count == 0 ? 0 : fraction_bytes << shift;
    return {digits + whole_count + (kept > 0 ? 1 + kept : 0),
            whole + end_count,
            whole_digits,
            fraction_digits,
            fraction_count,
            true,
            negative};
}

// The short steps above where they apply, else any fixed-point field by the digit rules.
inline coordinate_piece fixed_point_text(const char* field, char* out, bool make_even,
                                         bool keep_decimals) {
    coordinate_piece piece =
        keep_decimals ? short_kept_text(field, out) : short_rounded_text(field, out, make_even);
    if (piece.text_end) return piece;
    return any_fixed_point_text(field, out, make_even, keep_decimals);
}
