// Any fixed-point field's coordinate text by the digit rules argued in the header, the rare shapes
// included: leading zeros, long runs of digits, ties, carries, and the digits kept as read.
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
    const char* p = field;
    bool negative = *p == '-';
    p += negative;
    const char* whole = p;
    p = past_digits(p);
    int whole_count = static_cast<int>(p - whole);
    const char* fraction = p;
    int fraction_count = 0;
    if (*p == '.') {
        fraction = p + 1;
        p = past_digits(fraction);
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
        // The value is that of the digits read, the trailing zeros of the fraction too.
        coordinate_piece kept{nullptr,
                              p,
                              written_digits(whole, std::min(whole_count, 8)),
                              written_digits(fraction, std::min(fraction_count, 8)),
                              fraction_count,
                              whole_count <= 8 && fraction_count <= 8,
                              negative};
        while (fraction_count > 0 && fraction[fraction_count - 1] == '0') --fraction_count;
        if (whole_count == 1 && *whole == '0') {
            if (fraction_count == 0) {
                kept.text_end = zero_text(out);
                return kept;
            }
            int leading_zeros = 0;
            while (fraction[leading_zeros] == '0') ++leading_zeros; // a non-zero digit follows
            if (leading_zeros > most_leading_zeros) return piece;
        }
        if (fraction_count > 0) {
            digits[length++] = '.';
            std::memcpy(digits + length, fraction, 16);
            length += fraction_count;
        }
        kept.text_end = digits + length;
        return kept;
    }

    if (rounds_up(whole[whole_count - 1], fraction, fraction_count) && !add_one(digits, length))
        return piece;
    char& last = digits[length - 1];
    if (make_even) last = static_cast<char>(made_even(static_cast<unsigned char>(last), 0));
    if (length == 1 && digits[0] == '0')
        return {zero_text(out), p, written_digits(out, 1), 0, 0, true, negative};
    return {digits + length, p, written_digits(digits, length), 0, 0, length <= 8, negative};
}
