// Writing a real as text, the two roundings to whole numbers, and the text of a 16-bit integer.
#include "number_text.hpp"
#include "number_general.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr wide_real wide_one{false, std::uint64_t{1} << 63, 0};
constexpr wide_real wide_ten{false, std::uint64_t{10} << 60, 3};
// R at or above 10 - 6 * 2^-60 counts as ten: the digit loop needs R below 10, and this close
// below it the digits are nines that round up anyway.
constexpr std::uint64_t nearly_ten = (std::uint64_t{10} << 60) - 6;
constexpr std::uint64_t fraction_60 = (std::uint64_t{1} << 60) - 1;
// From this magnitude on every double is whole.
constexpr double two_52 = 4503599627370496.0;

constexpr int digit_count = 17;
constexpr int kept_digits = 15;

// Digits d1 d2 ... (the characters "0" to "9") that stand for the value 0.d1d2... * 10^point.
struct decimal_digits {
    char digit[digit_count];
    int count;
    int point;
};

// |v| as R * 10^(point - 1) with R about 1 to 10: a large value is divided by a power of
// ten, a small one is multiplied by tens and then divided by ten. Both ways end in a 53-bit
// quotient, and the written digits keep its rounding.
struct scaled {
    wide_real r;
    int point;
};

scaled scale(wide_real x) {
    wide_real q;
    int point;
    if (x.exponent >= 0) {
        // Only the binary exponents are compared, so the power may be one ten too large;
        // the R < 1 step below takes that back.
        wide_real y = wide_one;
        int n = 0;
        while (x.exponent >= y.exponent) {
            y = times_ten(y);
            ++n;
        }
        q = divide_53(x, y);
        point = n;
    } else {
        int n = 0;
        while (x.exponent < 0) {
            x = times_ten(x);
            ++n;
        }
        q = divide_53(x, wide_ten);
        point = 1 - n;
    }
    return {times_ten(q), point};
}

// The seventeen digits of |v| (v not zero), or "1" and sixteen zeros when R is nearly ten.
decimal_digits seventeen_digits(double v) {
    wide_real x = wide_of_real(v);
    x.negative = false;
    scaled s = scale(x);
    wide_real r = s.r;
    decimal_digits d;
    std::memset(d.digit, '0', digit_count);
    d.count = digit_count;
    d.point = s.point;
    for (;;) {
        if (r.exponent > 3 || (r.exponent == 3 && r.significand >= nearly_ten)) {
            d.digit[0] = '1'; // the rest are zero already
            ++d.point;
            return d;
        }
        if (r.exponent >= 0) break;
        r = times_ten(r);
        --d.point;
    }
    // R as a fixed-point number with 60 fraction bits; the integer part is the next digit.
    std::uint64_t fixed = r.significand >> (3 - r.exponent);
    for (int i = 0; i < digit_count; ++i) {
        d.digit[i] = static_cast<char>('0' + (fixed >> 60));
        fixed = (fixed & fraction_60) * 10;
    }
    return d;
}

// Rounds to 15 digits on the 16th alone (the 17th plays no part), then drops trailing zeros.
decimal_digits round_to_15(decimal_digits d) {
    d.count = kept_digits;
    if (d.digit[kept_digits] >= '5') {
        int i = kept_digits - 1;
        while (i >= 0 && d.digit[i] == '9') d.digit[i--] = '0';
        if (i >= 0) {
            ++d.digit[i];
        } else { // a carry out of the first digit
            d.digit[0] = '1';
            ++d.point;
        }
    }
    while (d.count > 1 && d.digit[d.count - 1] == '0') --d.count;
    return d;
}

// The text is built in place and copied out once; the longest has 23 bytes.
struct text_buffer {
    char bytes[24];
    int length;
};

void put(text_buffer& text, char c) {
    text.bytes[text.length++] = c;
}

void put_digits(text_buffer& text, const decimal_digits& d, int from, int to) {
    if (to <= from) return;
    std::memcpy(text.bytes + text.length, d.digit + from, static_cast<std::size_t>(to - from));
    text.length += to - from;
}

void put_zeros(text_buffer& text, int count) {
    if (count <= 0) return;
    std::memset(text.bytes + text.length, '0', static_cast<std::size_t>(count));
    text.length += count;
}

// Plain from 10^-6 up to below 10^12, else one digit, a point and a signed three-digit exponent.
text_buffer layout(bool negative, const decimal_digits& d) {
    text_buffer text{{}, 0};
    if (negative) put(text, '-');
    if (d.point >= -5 && d.point <= 12) {
        if (d.point >= 1) {
            put_digits(text, d, 0, std::min(d.point, d.count));
            put_zeros(text, d.point - d.count);
            if (d.count > d.point) {
                put(text, '.');
                put_digits(text, d, d.point, d.count);
            }
        } else {
            put(text, '0');
            put(text, '.');
            put_zeros(text, -d.point);
            put_digits(text, d, 0, d.count);
        }
    } else {
        put_digits(text, d, 0, 1);
        put(text, '.');
        if (d.count == 1) put(text, '0');
        put_digits(text, d, 1, d.count);
        int e = d.point - 1;
        put(text, 'E');
        put(text, e < 0 ? '-' : '+');
        int magnitude = e < 0 ? -e : e; // at most 324 for a double
        put(text, static_cast<char>('0' + magnitude / 100 % 10));
        put(text, static_cast<char>('0' + magnitude / 10 % 10));
        put(text, static_cast<char>('0' + magnitude % 10));
    }
    return text;
}

text_buffer fixed_text(const char* text) {
    text_buffer buffer{{}, 0};
    while (*text) put(buffer, *text++);
    return buffer;
}

constexpr std::uint64_t powers_of_ten[] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000,
                                           100000000000000000,
                                           1000000000000000000,
                                           10000000000000000000u};

// floor(log2(10^n)), the binary exponent that the general scaling compares.
constexpr int binary_exponent_of_ten(int n) {
    return std::bit_width(powers_of_ten[n]) - 1;
}

constexpr int double_bias = 1023;
constexpr std::uint64_t hidden_bit = std::uint64_t{1} << 52;
constexpr std::uint64_t fraction_mask = hidden_bit - 1;
constexpr std::uint64_t fifteen_digits = powers_of_ten[15];
constexpr std::uint64_t sixteen_digits = powers_of_ten[16];
constexpr std::uint64_t seventeen_digits_limit = powers_of_ten[17];

// The count of decimal digits of a, from 1 to below 10^15. 1233 / 4096 is just above log10(2),
// so the estimate from the bit count is the count or one more.
int digit_count_of(std::uint64_t a) {
    int estimate = (std::bit_width(a) * 1233 >> 12) + 1;
    return a < powers_of_ten[estimate - 1] ? estimate - 1 : estimate;
}

// "00", "01", ... "99": the digits are written two at a time.
constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes a below 10^4 as four digits at out.
void put_four_digits(char* out, std::uint32_t a) {
    std::memcpy(out, digit_pairs.data() + 2 * (a / 100), 2);
    std::memcpy(out + 2, digit_pairs.data() + 2 * (a % 100), 2);
}

// Writes a below 10^8 as eight digits at out.
void put_eight_digits(char* out, std::uint32_t a) {
    put_four_digits(out, a / 10000);
    put_four_digits(out + 4, a % 10000);
}

// Writes a, below 10^count, as exactly count digits (leading zeros included) at out; count
// from 1 to 16. Short numbers go two digits at a time from the back; long ones as two blocks of
// eight, which do not wait on each other.
void put_fixed_digits(char* out, std::uint64_t a, int count) {
    constexpr std::uint64_t eight_digits = 100000000;
    if (count > 8) {
        char digits[16];
        put_eight_digits(digits, static_cast<std::uint32_t>(a / eight_digits));
        put_eight_digits(digits + 8, static_cast<std::uint32_t>(a % eight_digits));
        std::memcpy(out, digits + 16 - count, static_cast<std::size_t>(count));
        return;
    }
    auto small = static_cast<std::uint32_t>(a);
    while (count >= 2) {
        count -= 2;
        std::memcpy(out + count, digit_pairs.data() + 2 * (small % 100), 2);
        small /= 100;
    }
    if (count == 1) out[0] = static_cast<char>('0' + small);
}

// The digits of a whole a of exactly count digits (1 to 15), trailing zeros dropped, with the
// given point.
decimal_digits digits_of(std::uint64_t a, int count, int point) {
    decimal_digits d;
    put_fixed_digits(d.digit, a, count);
    while (count > 1 && d.digit[count - 1] == '0') --count;
    d.count = count;
    d.point = point;
    return d;
}

// A whole magnitude below 10^15: its own digits, and as many as it has for the point. The
// general steps give the same. Say N has D digits and R0 = N / 10^(D-1) is its value scaled
// into [1, 10): R0 has at most 15 significant digits, so R0 = A * 10^-14 for a whole A. The
// steps compute R = R0 * (1 + e) with |e| <= 2^-53, as divide_53 rounds once and times_ten of
// its 53-bit result is exact (see exact_digits), so |R - R0| < 10 * 2^-53 < 1.2 * 10^-15.
// - R >= R0: the digits 13 to 15 of R are those of R0 (zero) and the 16th is 0 or 1; the
//   rounding keeps the first 15 digits, which are A.
// - R < R0: R = (A - 1) * 10^-14 + t with t > 10^-14 - 1.2 * 10^-15, so the first 15 digits
//   are A - 1 and the 16th is 8 or 9; the rounding adds 1 and gives A again. R stays at or
//   above 1 here: R0 = 1 means N = 10^(D-1), scaled by Y = 10^D to the double nearest 0.1,
//   which lies above 0.1, so R is above 1.
// R never reaches 10 - 6 * 2^-60 (R0 is at most 10 - 10^-14), and D is the point either way.
std::optional<decimal_digits> whole_digits(double magnitude) {
    if (!(magnitude < 1e15)) return std::nullopt;
    auto whole = static_cast<std::uint64_t>(magnitude);
    if (whole == 0 || static_cast<double>(whole) != magnitude) return std::nullopt;
    int count = digit_count_of(whole);
    return digits_of(whole, count, count);
}

// The digits of the general steps for 2^-10 <= magnitude < 2^63, every step done exactly:
// - magnitude >= 1: n is the least with the binary exponent of 10^n above that of X, at most
//   19. Y = 10^n is a double exactly, and divide_53(X, Y) rounds X / Y to 53 bits, ties to even,
//   as the double division does: Q = X / Y. The choice of n puts Q in (1/20, 1]: 10^(n-1) has a
//   binary exponent at most that of X, so 10^(n-1) < 2X; and X is below 2^(exponent of Y) <= Y.
// - magnitude < 1: times_ten raises the count n while X < 1. Each step drops at most three of
//   the low zero bits of the significand (two for the quarter, one for a carry), and a double's
//   has eleven, so the first three steps are exact and n is the least of 1, 2, 3 with
//   X * 10^n >= 1, told exactly on the integer significand; a larger n is left to the general
//   steps. divide_53(X * 10^n, 10) is then X * 10^(n-1) rounded to 53 bits: the double product,
//   which lies in [0.1, 1].
// Q = q * 2^-s with a 53-bit q. times_ten of a significand with at least four low zero bits is
// exact, so R = 10 * Q; where that is below 1, R = 100 * Q and the point falls by one. The
// seventeen digits of R are those of the fixed-point F = R * 2^60, exact as the shift to it
// drops only zero bits: T = floor(R * 10^16), computed as (q * 10^17) >> s or (q * 10^18) >> s
// below 2^113. R >= 10 - 6 * 2^-60 happens only for Q = 1 (the largest double below 1 gives
// R = 10 - 10 * 2^-53; 100 * Q below 10 lies at least 8 * 10^-16 below it, for Q near 0.1), and
// then T = 10^17 tells it.
std::optional<decimal_digits> exact_digits(double magnitude) {
    auto bits = std::bit_cast<std::uint64_t>(magnitude);
    int field = static_cast<int>(bits >> 52);
    std::uint64_t significand = (bits & fraction_mask) | hidden_bit;
    double q;
    int point;
    if (magnitude >= 1) {
        int binary_exponent = field - double_bias;
        if (binary_exponent > 62) return std::nullopt;
        int n = 1;
        while (binary_exponent_of_ten(n) <= binary_exponent) ++n;
        q = magnitude / static_cast<double>(powers_of_ten[n]);
        point = n;
    } else {
        // magnitude = significand * 2^-shift, with a shift of 53 to 62 here.
        int shift = double_bias + 52 - field;
        if (shift > 62) return std::nullopt;
        std::uint64_t one = std::uint64_t{1} << shift;
        int n = 1;
        while (n <= 3 && significand * powers_of_ten[n] < one) ++n;
        if (n > 3) return std::nullopt;
        q = magnitude * static_cast<double>(powers_of_ten[n - 1]);
        point = 1 - n;
    }
    auto q_bits = std::bit_cast<std::uint64_t>(q);
    unsigned __int128 q_significand = (q_bits & fraction_mask) | hidden_bit;
    int q_shift = double_bias + 52 - static_cast<int>(q_bits >> 52);
    auto t = static_cast<std::uint64_t>(q_significand * powers_of_ten[17] >> q_shift);
    if (t < sixteen_digits) {
        t = static_cast<std::uint64_t>(q_significand * powers_of_ten[18] >> q_shift);
        --point;
    }
    if (t >= seventeen_digits_limit) return digits_of(1, 1, point + 1);
    std::uint64_t kept = t / 100; // 15 digits: t has 17
    if (t / 10 % 10 >= 5) ++kept;
    if (kept == fifteen_digits) return digits_of(1, 1, point + 1);
    return digits_of(kept, kept_digits, point);
}

// A whole magnitude below 10^12, the commonest coordinate, is written as its digits: that is
// the plain form of the digits whole_digits gives.
std::optional<text_buffer> whole_text(bool negative, double magnitude) {
    if (!(magnitude < 1e12)) return std::nullopt;
    auto whole = static_cast<std::uint64_t>(magnitude);
    if (whole == 0 || static_cast<double>(whole) != magnitude) return std::nullopt;
    text_buffer text{{}, 0};
    if (negative) put(text, '-');
    int count = digit_count_of(whole);
    put_fixed_digits(text.bytes + text.length, whole, count);
    text.length += count;
    return text;
}

// The text of a finite, non-zero v by the shortcuts, where they apply.
std::optional<text_buffer> shortcut_text(double v) {
    double magnitude = std::fabs(v);
    std::optional<text_buffer> text = whole_text(v < 0, magnitude);
    if (text) return text;
    std::optional<decimal_digits> digits = whole_digits(magnitude);
    if (!digits) digits = exact_digits(magnitude);
    if (!digits) return std::nullopt;
    return layout(v < 0, *digits);
}

text_buffer real_text_buffer(double v) {
    if (v == 0) return fixed_text("0");
    if (std::isnan(v)) return fixed_text("NAN");
    if (std::isinf(v)) return fixed_text(v < 0 ? "-INF" : "INF");
    std::optional<text_buffer> text = shortcut_text(v);
    return text ? *text : layout(v < 0, round_to_15(seventeen_digits(v)));
}

std::string string_of(const text_buffer& text) {
    return std::string(text.bytes, static_cast<std::size_t>(text.length));
}

} // namespace

std::string real_text(double v) {
    return string_of(real_text_buffer(v));
}

void append_real_text(std::string& text, double v) {
    text_buffer digits = real_text_buffer(v);
    text.append(digits.bytes, static_cast<std::size_t>(digits.length));
}

std::string real_text_general(double v) {
    if (v == 0 || !std::isfinite(v)) return real_text(v); // no steps to take
    return string_of(layout(v < 0, round_to_15(seventeen_digits(v))));
}

std::optional<std::string> real_text_shortcut(double v) {
    if (v == 0 || !std::isfinite(v)) return std::nullopt;
    std::optional<text_buffer> text = shortcut_text(v);
    if (!text) return std::nullopt;
    return string_of(*text);
}

double round_whole(double v) {
    double magnitude = std::fabs(v);
    if (!(magnitude < two_52)) return v; // already whole; also an infinity or NaN
    auto whole = static_cast<std::int64_t>(magnitude);
    double fraction = magnitude - static_cast<double>(whole); // exact: the low bits of v
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) ++whole;
    return std::copysign(static_cast<double>(whole), v);
}

double integer_part(double v) {
    double magnitude = std::fabs(v);
    if (!(magnitude < two_52)) return v;
    return std::copysign(static_cast<double>(static_cast<std::int64_t>(magnitude)), v);
}

std::string integer_text(std::int16_t n) {
    int magnitude = n < 0 ? -static_cast<int>(n) : n;
    char buffer[6];
    int start = 6;
    do {
        buffer[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) buffer[--start] = '-';
    return std::string(buffer + start, buffer + 6);
}
