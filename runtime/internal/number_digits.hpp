// The decimal digits that real_text lays out, as the rule and the fast paths give them, and their
// layout.
#pragma once

#include "powers_of_ten.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

// The digit blocks put the first character in the lowest byte, so that a block stored to memory
// reads in order; that holds on little-endian machines.
static_assert(std::endian::native == std::endian::little, "digit blocks assume little-endian");

// The significant digits that real_text keeps at most.
inline constexpr int kept_digits = 15;

// Up to sixteen characters, as a block of bytes.
using char_block = unsigned __int128;

// Digits d1 d2 ... d_count (the characters "0" to "9", d1 in the lowest byte of chars) that stand
// for the value 0.d1d2... * 10^point. The count is 1 to 15 and d1 is not "0"; the bytes of
// chars past the count are not part of the digits.
struct decimal_digits {
    char_block chars;
    int count;
    int point;
};

// The digits that the rule gives for a non-zero, finite magnitude, where integer and double
// arithmetic provably reproduce them: a whole magnitude below 10^15, or a magnitude from 2^-10 to
// below 2^63 that the rule scales with at most three multiplications by ten.
std::optional<decimal_digits> real_text_digits_fast(double magnitude);

// The count of decimal digits of a, from 1 to below 10^15. 1233 / 4096 is just above log10(2),
// so the estimate from the bit count (at most 16 here) is the count or one more.
inline int digit_count_of(std::uint64_t a) {
    int estimate = (std::bit_width(a) * 1233 >> 12) + 1;
    return a < powers_of_ten[estimate - 1] ? estimate - 1 : estimate;
}

// The eight digit characters of a below 10^8, leading zeros included, the first in the lowest
// byte. The two halves of four digits go into the two 32-bit lanes, the quotients and
// remainders by 100 into 16-bit lanes, and by 10 into bytes. The multiplications stand for the
// divisions: x * 10486 >> 20 is x / 100 for x below 10^4, and x * 103 >> 10 is x / 10 for x
// below 100; neither product reaches the next lane, and what the shifts bring down from the
// lane above is masked off.
inline std::uint64_t eight_digit_chars(std::uint32_t a) {
    std::uint64_t halves = (a / 10000) | (std::uint64_t{a % 10000} << 32);
    std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007Fu;
    std::uint64_t pairs = (halves - 100 * hundreds) << 16 | hundreds;
    std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000Fu;
    std::uint64_t digits = tens | (pairs - 10 * tens) << 8;
    return digits + 0x3030303030303030u; // "0" in every byte
}

// The digit characters of a whole number below 10^8, d1 in the lowest byte, and their count.
struct short_whole {
    std::uint64_t chars;
    int count;
};

// The digits of a whole magnitude from 1 to below 10^8, most coordinates: its text is these
// digits, the fixed-point form of the digits real_text_digits_fast gives for it.
inline std::optional<short_whole> short_whole_digits(double magnitude) {
    if (!(magnitude < 1e8)) return std::nullopt;
    auto whole = static_cast<std::uint32_t>(magnitude);
    if (whole == 0 || static_cast<double>(whole) != magnitude) return std::nullopt;
    int count = digit_count_of(whole);
    return short_whole{eight_digit_chars(whole) >> (8 * (8 - count)), count};
}

// The text is built in place and copied out once; the longest has 23 bytes. Runs of digits and
// zeros (at most 15 and 11) are put as blocks of 16 bytes, of which the bytes past the run are
// overwritten or dropped; the room past the text keeps every block inside.
struct real_text_bytes {
    char bytes[48];
    int length;
};

inline void put_char(real_text_bytes& text, char c) {
    text.bytes[text.length++] = c;
}

// Puts the digits from index from (0 for d1) up to before index to.
inline void put_digits(real_text_bytes& text, const decimal_digits& d, int from, int to) {
    if (to <= from) return;
    char_block run = d.chars >> (8 * from);
    std::memcpy(text.bytes + text.length, &run, sizeof run);
    text.length += to - from;
}

inline void put_zeros(real_text_bytes& text, int count) {
    if (count <= 0) return;
    std::memset(text.bytes + text.length, '0', 16);
    text.length += count;
}

// The text of the digits as real_text writes it: the fixed-point form from 10^-6 up to below
// 10^12, else the exponent form, one digit, a point and a signed three-digit exponent.
inline real_text_bytes lay_out_digits(bool negative, const decimal_digits& d) {
    real_text_bytes text{{}, 0};
    if (negative) put_char(text, '-');
    if (d.point >= -5 && d.point <= 12) {
        if (d.point >= 1) {
            put_digits(text, d, 0, std::min(d.point, d.count));
            put_zeros(text, d.point - d.count);
            if (d.count > d.point) {
                put_char(text, '.');
                put_digits(text, d, d.point, d.count);
            }
        } else {
            put_char(text, '0');
            put_char(text, '.');
            put_zeros(text, -d.point);
            put_digits(text, d, 0, d.count);
        }
    } else {
        put_digits(text, d, 0, 1);
        put_char(text, '.');
        if (d.count == 1) put_char(text, '0');
        put_digits(text, d, 1, d.count);
        int e = d.point - 1;
        put_char(text, 'E');
        put_char(text, e < 0 ? '-' : '+');
        int magnitude = e < 0 ? -e : e; // at most 324 for a double
        put_char(text, static_cast<char>('0' + magnitude / 100 % 10));
        put_char(text, static_cast<char>('0' + magnitude / 10 % 10));
        put_char(text, static_cast<char>('0' + magnitude % 10));
    }
    return text;
}

// The text of a value that has no digits to lay out: "0" for either zero, "NAN", "INF" or
// "-INF"; nothing for a finite, non-zero value.
inline std::optional<real_text_bytes> special_real_text(double v) {
    const char* text = v == 0          ? "0"
                       : std::isnan(v) ? "NAN"
                       : std::isinf(v) ? (v < 0 ? "-INF" : "INF")
                                       : nullptr;
    if (!text) return std::nullopt;
    real_text_bytes bytes{{}, 0};
    while (*text) put_char(bytes, *text++);
    return bytes;
}

// real_text of a whole value below 10^15, or of a value from 2^-10 to below 2^63, by the fast
// paths alone; nothing for the others. No program calls it: the tests compare it with the rule
// (real_text_by_rule, number_rule.hpp).
std::optional<std::string> real_text_fast(double v);
