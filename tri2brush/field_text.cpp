// The text of one field from its digits, and why it is the text the rule gives: the rule reads
// the field with text_value, rounds it with round_whole unless keep_decimals is set, makes it
// even (halved, integer_part, doubled) when make_even is set, and writes it with real_text.
//
// Why the digits give exactly what the rule gives. A fixed-point field is an optional "-",
// W >= 1 whole digits, optionally "." and F >= 0 fraction digits, W + F <= 15, and nothing more.
// - The scan reads it whole: the mantissa m is the integer of all W + F digits, below 10^15 and
//   so below the mantissa limit 2^60 (no digit is turned away), and E = -F.
// - text_value: +0 when m = 0; else x = m * 10^-F rounded to the nearest double (m < 2^53 and
//   E from -22 to 0 is the case in which the value's fast path is exact), negated for "-".
// - round_whole(x), options N,N: rounds_up (below) on the digits; a result of 0 is written "0"
//   either way.
// - make_even: made_even (below) on the whole digits.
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
//
// Why made_even gives what make_even makes of a whole number w: for |w| < 2^53 (every whole
// number of at most 15 digits) w * 0.5 is exact, integer_part drops the half of an odd w toward
// zero and doubling is exact, so |w| loses 1 when it is odd and stays when it is even. In digits
// an odd last digit goes down by one, which never borrows; the digits are 0x30 to 0x39, so
// clearing the lowest bit of the last does it. The sign stays: 1 gives 0, and -1 gives -0, which
// real_text writes "0" without a sign, as the callers do. (A last of -1, a field without digits
// that the caller turns away, clears a bit of byte 7.)
//
// Why rounds_up gives what round_whole does: let q be the whole digits' integer, r the fraction
// digits' integer, F their count, and h = 5 * 10^(F-1), so that the field's value x rounds from
// v = q + r * 10^-F. For F = 0, x is the whole number q. Otherwise q + 1/2 is a double
// (q < 10^15 < 2^52), and v lies at least 10^-F from it unless r = h. The doubles around q + 1/2
// are spaced at most (q + 1) * 2^-52, below 10^(15-F) * 2^-52 < 0.23 * 10^-F, so rounding v to a
// double cannot reach or cross q + 1/2 when r != h: r < h gives q <= |x| < q + 1/2 and
// round_whole gives q; r > h gives q + 1/2 < |x| <= q + 1 and q + 1. For r = h, v = q + 1/2 is
// exact and the tie goes to the even one of q and q + 1. The sign is that of x. In digits: the
// first fraction digit above 5, or 5 with a non-zero digit after it or an odd last whole digit,
// goes up; anything else stays. Without fraction digits the space stands first, which is below
// "5".
//
// The short steps. short_rounded_text takes the rounded fields of most files, made even when
// make_even is set: no leading zero, at most 11 digits before the point, and the digits, the
// point and the space after them within the sixteen bytes from the first digit (so at most 14
// digits); a carry past the last whole digit included. The sixteen bytes are looked at once: the
// first byte that is no digit ends the whole digits, the second the fraction. short_kept_text
// takes the fields with their decimals kept: no leading zero, 1 to 8 digits before the point, at
// most 8 after it, within the same sixteen bytes. Their text is the field's own bytes less the
// zeros that end the fraction, and less the point when nothing is left after it, "-" kept: the
// layout above with D = W <= 8 and no leading zero to drop. Each writes what fixed_point_text
// writes, using at most 17 bytes at out and reading no more than the sixteen bytes from the first
// digit and the eight from the field's end (or the fraction's first digit) on. any_fixed_point_text
// takes any fixed-point field, the rare shapes included: leading zeros, long runs of digits,
// ties, carries, and the digits kept as read; it uses at most the 32 bytes at out.
//
// Why a whole-number field's bytes are its coordinate's text. The field is an optional "-" and
// digits, 7 bytes at most, the first digit not "0" unless it stands alone, and "-0" is not one.
// The scan reads the whole number w, |w| < 10^7, exactly (no exponent letter follows, the space
// ends it), so text_value is w; round_whole keeps a whole number, and so keep_decimals changes
// nothing; and real_text of a whole number below 10^12 is "0" for zero, else its digits, "-"
// first for a negative one: the field's own bytes. Making even is made_even on the digits, which
// turns "1" into "0" and "-1" into -0, written "0". whole_number_text reads the eight bytes from
// where the field begins and writes eight at out.
#include "field_text.hpp"

#include <algorithm>
#include <cstring>

namespace {

constexpr int most_digits = 15;
constexpr int most_whole_digits = 12; // below 10^12 a whole number is written as its digits
constexpr int most_leading_zeros = 5; // 0.000001 is the smallest value in the fixed-point form

// Past the digits that begin at p; the space after the line stops them at the latest.
const char* past_digits(const char* p) {
    for (;;) {
        int run = digit_run(eight_bytes_at(p));
        p += run;
        if (run < 8) return p;
    }
}

// Adds 1 to the count digits at out; false when that makes them more than 12.
bool add_one(char* out, int& count) {
    int grown = add_one_past_nines(out, count);
    if (grown > most_whole_digits) return false;
    count = grown;
    return true;
}

// Writes "0", the text of both zeros; gives its end.
char* zero_text(char* out) {
    out[0] = '0';
    return out + 1;
}

// A field read as fixed-point: its sign, its whole digits after the leading zeros, its fraction
// digits, and where it ends.
struct fixed_point_field {
    bool negative;
    const char* whole;
    int whole_count;
    const char* fraction;
    int fraction_count;
    const char* end;
};

// The field at field; false when it is not fixed-point or has more than 12 whole digits.
bool read_fixed_point(const char* field, fixed_point_field& f) {
    const char* p = field;
    f.negative = *p == '-';
    p += f.negative;
    f.whole = p;
    p = past_digits(p);
    f.whole_count = static_cast<int>(p - f.whole);
    f.fraction = p;
    f.fraction_count = 0;
    if (*p == '.') {
        f.fraction = p + 1;
        p = past_digits(f.fraction);
        f.fraction_count = static_cast<int>(p - f.fraction);
    }
    f.end = p;
    if (*p != ' ' || f.whole_count == 0 || f.whole_count + f.fraction_count > most_digits)
        return false;
    while (f.whole_count > 1 && *f.whole == '0') { // leading zeros count for nothing
        ++f.whole;
        --f.whole_count;
    }
    return f.whole_count <= most_whole_digits;
}

// The text of the field with its decimals kept, its whole digits already at digits.
coordinate_piece kept_text(fixed_point_field f, char* out, char* digits) {
    // The value is that of the digits read, the trailing zeros of the fraction too.
    coordinate_piece kept{nullptr,
                          f.end,
                          written_digits(f.whole, std::min(f.whole_count, 8)),
                          written_digits(f.fraction, std::min(f.fraction_count, 8)),
                          f.fraction_count,
                          f.whole_count <= 8 && f.fraction_count <= 8,
                          f.negative};
    while (f.fraction_count > 0 && f.fraction[f.fraction_count - 1] == '0') --f.fraction_count;
    if (f.whole_count == 1 && *f.whole == '0') {
        if (f.fraction_count == 0) {
            kept.text_end = zero_text(out);
            return kept;
        }
        int leading_zeros = 0;
        while (f.fraction[leading_zeros] == '0') ++leading_zeros; // a non-zero digit follows
        if (leading_zeros > most_leading_zeros) return coordinate_piece{nullptr, f.end};
    }
    int length = f.whole_count;
    if (f.fraction_count > 0) {
        digits[length++] = '.';
        std::memcpy(digits + length, f.fraction, 16);
        length += f.fraction_count;
    }
    kept.text_end = digits + length;
    return kept;
}

} // namespace

int add_one_past_nines(char* digits, int count) {
    int i = count - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
        return count;
    }
    // All were nines: one and as many zeros.
    digits[0] = '1';
    digits[count] = '0';
    return count + 1;
}

coordinate_piece any_fixed_point_text(const char* field, char* out, bool make_even,
                                      bool keep_decimals) {
    fixed_point_field f;
    if (!read_fixed_point(field, f)) return {nullptr, f.end};
    // The digits go after the room for a sign; a result of zero is written "0" without one.
    char* digits = out + (f.negative ? 1 : 0);
    out[0] = '-';
    std::memcpy(digits, f.whole, 16);
    if (keep_decimals) return kept_text(f, out, digits);

    int length = f.whole_count;
    if (rounds_up(f.whole[f.whole_count - 1], f.fraction, f.fraction_count) &&
        !add_one(digits, length))
        return {nullptr, f.end};
    char& last = digits[length - 1];
    if (make_even) last = static_cast<char>(made_even(static_cast<unsigned char>(last), 0));
    if (length == 1 && digits[0] == '0')
        return {zero_text(out), f.end, written_digits(out, 1), 0, 0, true, f.negative};
    return {digits + length, f.end, written_digits(digits, length), 0, 0, length <= 8, f.negative};
}
