// The text of one coordinate made straight from the digits of its field, for the fields nearly
// every RAW file holds: whole numbers, and digits with a point but no exponent (fixed-point).
// It is the text real_text gives for the field's coordinate under the two options, with no
// double made on the way; field_text.cpp says why. The plane text calls these nine times a line;
// they read the field and write at out, nothing else.
#pragma once

#include "digit_runs.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The spaces that follow a line handed to the field text: its steps read eight and sixteen bytes
// at a time, none from 17 past the line's end on, and a space ends the last field as the others.
inline constexpr std::size_t line_slack = 32;

// A fixed-point field's text: where it ends at out and where the field ends in the line; and for
// the plane's shape the digits of its value, right-aligned, when it has at most eight before its
// point and eight after it.
struct coordinate_piece {
    char* text_end;             // null when the field is not taken; the bytes at out mean nothing
    const char* field_end;      // for a field taken the space after it, or the end of the line
    std::uint64_t digits = 0;   // the whole digits
    std::uint64_t fraction = 0; // the fraction digits, fraction_count of them
    int fraction_count = 0;
    bool usable = false;   // the digits hold the value, its sign aside
    bool negative = false; // the field begins with "-"; a value of 0 written "0" stays 0 negated
};
// The text of the fixed-point field at field under the options, at most 32 bytes at out: an
// optional "-", digits, optionally a point and more digits, 15 digits at most, 12 before the
// point. Any other field is not taken.
inline coordinate_piece fixed_point_text(const char* field, char* out, bool make_even,
                                         bool keep_decimals);

// A whole-number field's text: where the next field begins, where the text goes on, whether the
// field is not taken, and its digits right-aligned with the mask of their sign.
struct whole_number_piece {
    const char* next;
    char* out;
    bool refused;
    std::uint64_t digits;
    std::int64_t sign;
};
// The text of the whole-number field at p, and the space after it, at out: an optional "-" and
// digits, 7 bytes at most, "0" alone or no leading zero, no "-0". Any other field is refused.
[[gnu::always_inline]] inline whole_number_piece whole_number_text(const char* p, char* out,
                                                                   bool make_even);

// The steps of fixed_point_text, each for the fields it names and the tests that hold it to the
// rule: the common rounded fields, the common fields with their decimals kept, and any field.
inline coordinate_piece short_rounded_text(const char* field, char* out, bool make_even);
inline coordinate_piece short_kept_text(const char* field, char* out);
coordinate_piece any_fixed_point_text(const char* field, char* out, bool make_even,
                                      bool keep_decimals);

// ---------------------------------------------------------------------------------------------
// The steps below are inline: the plane text's loop takes them in place, nine fields a line.

// The count digits at p, 0 to 8, right-aligned as coordinate_digits holds them. The shift is
// 64 - 8 * count written as -8 * count modulo 64: the machine's shift takes its count modulo 64
// by itself, so the form costs two steps fewer.
inline std::uint64_t written_digits(const char* p, int count) {
    return count == 0 ? 0 : eight_bytes_at(p) << ((0u - 8u * static_cast<unsigned>(count)) & 63);
}

// The digits of a whole number, the first in the lowest byte and the last at byte last, made
// even: an odd last digit one lower.
constexpr std::uint64_t made_even(std::uint64_t digits, int last) {
    return digits & ~(std::uint64_t{1} << ((8 * last) & 63));
}

// True when round_whole takes the magnitude of a decimal of at most 15 digits up to the next
// whole number: last_whole is its last whole digit, and fraction its count fraction digits (0 to
// 14), which a space follows. Reads no byte from eight past the space on.
inline bool rounds_up(char last_whole, const char* fraction, int count) {
    char first = fraction[0];
    if (first != '5') return first > '5';
    // The digits after the 5, at most 13, compared with "0" eight at a time; the second eight
    // count only when there are more than eight.
    const char* rest = fraction + 1;
    auto rest_count = static_cast<unsigned>(count - 1);
    std::uint64_t first_eight = eight_bytes_at(rest) ^ every_byte('0');
    if (rest_count < 8) first_eight &= (std::uint64_t{1} << (8 * rest_count)) - 1;
    bool up = first_eight != 0 || (last_whole & 1) != 0; // "0" is 0x30: odd digits are odd
    if (rest_count > 8) {
        std::uint64_t next_eight = eight_bytes_at(rest + 8) ^ every_byte('0');
        up |= (next_eight & ((std::uint64_t{1} << (8 * (rest_count - 8))) - 1)) != 0;
    }
    return up;
}

// Adds 1 to the count digits at digits: the nines at the end become zeros and the digit before
// them goes up by one; all nines give a 1 and one zero more. Gives the new count.
int add_one_past_nines(char* digits, int count);

// The first steps of the short ways: the field's sign, its whole digits counted among the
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

// The rounded fields of most files: no leading zero, at most 11 digits before the point, and the
// digits, the point and the space after them within the sixteen bytes from the first digit.
inline coordinate_piece short_rounded_text(const char* field, char* out, bool make_even) {
    constexpr coordinate_piece refused{nullptr, nullptr};
    short_field f = short_field_at(field, out, 11);
    if (!f.digits) return refused;
    // Without a leading zero the number is at least 1; it is 0 only where making even takes 1
    // down, and that is written "0" without a sign.
    bool negative = f.negative;
    const char* whole = f.whole;
    int whole_count = f.whole_count;
    char* digits = f.digits;
    const char* end = whole + whole_count;
    char last = whole[whole_count - 1];
    if (*end == '.') {
        // The fraction ends at the second byte that is no digit; a count of 16 looks at the
        // first digit, which is no space.
        int end_count = std::countr_zero(f.others & (f.others - 1));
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

// The fields of most files with their decimals kept: no leading zero, 1 to 8 digits before the
// point, at most 8 after it, and the digits, the point and the space after them within the
// sixteen bytes from the first digit.
inline coordinate_piece short_kept_text(const char* field, char* out) {
    constexpr coordinate_piece refused{nullptr, nullptr};
    short_field f = short_field_at(field, out, 8);
    if (!f.digits) return refused;
    const char* end = f.whole + f.whole_count;
    std::uint64_t whole_digits = eight_bytes_at(f.whole)
                                 << ((0u - 8u * static_cast<unsigned>(f.whole_count)) & 63);
    if (*end != '.') {
        if (*end != ' ') return refused;
        return {f.digits + f.whole_count, end, whole_digits, 0, 0, true, f.negative};
    }
    // The fraction ends at the second byte that is no digit; a count of 16 looks at the first
    // digit, which is no space.
    int end_count = std::countr_zero(f.others & (f.others - 1));
    int fraction_count = end_count - f.whole_count - 1;
    if (f.whole[end_count & 15] != ' ' || fraction_count > 8) return refused;
    // The fraction's digits as 0 to 9 at the top of eight bytes, its last digit highest: the zero
    // bytes above its last digit that is not 0 are the zeros that end it.
    std::uint64_t fraction_bytes = eight_bytes_at(end + 1);
    unsigned shift = (0u - 8u * static_cast<unsigned>(fraction_count)) & 63;
    std::uint64_t fraction_values = (fraction_bytes ^ every_byte('0')) << shift;
    int kept = fraction_count == 0 ? 0 : fraction_count - std::countl_zero(fraction_values) / 8;
    if (kept < 0) kept = 0; // every digit 0: countl_zero counts the whole 64 bits
    std::uint64_t fraction_digits = fraction_count == 0 ? 0 : fraction_bytes << shift;
    return {f.digits + f.whole_count + (kept > 0 ? 1 + kept : 0),
            f.whole + end_count,
            whole_digits,
            fraction_digits,
            fraction_count,
            true,
            f.negative};
}

// The short steps where they apply, else any fixed-point field by the digit steps.
inline coordinate_piece fixed_point_text(const char* field, char* out, bool make_even,
                                         bool keep_decimals) {
    coordinate_piece piece =
        keep_decimals ? short_kept_text(field, out) : short_rounded_text(field, out, make_even);
    if (piece.text_end) return piece;
    return any_fixed_point_text(field, out, make_even, keep_decimals);
}

// Always inlined: nine calls of it make the line, and the compiler stops inlining it on its own
// once the conversion it is folded into grows (docs/performance.md has what a call costs).
[[gnu::always_inline]] inline whole_number_piece whole_number_text(const char* p, char* out,
                                                                   bool make_even) {
    std::uint64_t bytes = eight_bytes_at(p);
    // The bytes before the first that is no digit, a "-" first counted as one, 7 at most, so
    // that the space after the field is among the eight bytes. The sign is looked at beside
    // the count, not before it.
    std::uint64_t negative = (bytes & 0xFF) == '-' ? 1 : 0;
    // A "-" is no digit: its top bit is set, and cleared here.
    std::uint64_t others = first_non_digit_flags(bytes) ^ negative << 7;
    auto length = static_cast<unsigned>(std::countr_zero(others) / 8);
    // A first digit from 1 to 9 (so at least one digit), or the field "0" alone; and a space
    // after the field.
    auto first = static_cast<unsigned char>(p[negative]);
    bool refused = p[length] != ' ';
    if (static_cast<unsigned char>(first - '1') >= 9)
        refused |= (bytes & 0xFFFF) != ('0' | ' ' << 8);
    unsigned written = length;
    std::uint64_t minus = negative;
    if (make_even) {
        bytes = made_even(bytes, static_cast<int>(length) - 1);
        if (negative && length == 2 && first == '1') { // -1 made even is -0: "0"
            bytes >>= 8;
            written = 1;
            minus = 0;
        }
    }
    std::memcpy(out, &bytes, 8); // the field, the space after it, and bytes written over later
    // The written bytes shifted up to the top, the "-" among them: the bytes after the field go.
    // (By 64 - 8 * written, as -8 * written modulo 64, which takes fewer steps: written_digits.)
    std::uint64_t digits = bytes << ((0u - 8 * written) & 63);
    return {p + 1 + length, out + 1 + written, refused, digits, -static_cast<std::int64_t>(minus)};
}
