// The fast paths of real_text's digits: integer and double arithmetic, for the magnitudes where
// that provably gives what the wide_real steps give. Each claim is argued next to its code and
// checked against the rule by the tests.
#include "number_digits.hpp"

#include "digit_runs.hpp"
#include "number_wide.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr int double_bias = 1023;
constexpr std::uint64_t eight_digits = powers_of_ten[8];

// floor(log2(10^n)), the binary exponent that the rule's scaling compares.
constexpr int binary_exponent_of_ten(int n) {
    return std::bit_width(powers_of_ten[n]) - 1;
}

// For a binary exponent e from 0 to 62, the least n with the binary exponent of 10^n above e.
constexpr auto scaling_power = [] {
    std::array<std::int8_t, 63> power{};
    int n = 1;
    for (int e = 0; e < 63; ++e) {
        while (binary_exponent_of_ten(n) <= e) ++n;
        power[e] = static_cast<std::int8_t>(n);
    }
    return power;
}();

// The count of "0" characters at the end of eight digit characters; 8 when all are "0".
inline int trailing_zero_chars(std::uint64_t chars) {
    std::uint64_t differing = chars ^ every_byte('0'); // the last character is the top byte
    return differing == 0 ? 8 : std::countl_zero(differing) / 8;
}

// The digits of a whole a from 1 to below 10^15 that has count digits, trailing zeros dropped,
// with the given point. The digits are made in blocks of eight with leading zeros, which are
// then moved out at the bottom; the trailing zeros are counted at the top of the last block.
decimal_digits digits_of(std::uint64_t a, int count, int point) {
    if (count <= 8) {
        std::uint64_t chars = eight_digit_chars(static_cast<std::uint32_t>(a));
        return {chars >> (8 * (8 - count)), count - trailing_zero_chars(chars), point};
    }
    std::uint64_t high = eight_digit_chars(static_cast<std::uint32_t>(a / eight_digits));
    std::uint64_t low = eight_digit_chars(static_cast<std::uint32_t>(a % eight_digits));
    int zeros = trailing_zero_chars(low);
    if (zeros == 8) zeros += trailing_zero_chars(high);
    char_block chars = (high | char_block{low} << 64) >> (8 * (16 - count));
    return {chars, count - zeros, point};
}

// A whole magnitude below 10^15: its own digits, and as many as it has for the point. The rule
// gives the same. Say N has D digits and R0 = N / 10^(D-1) is its value scaled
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

// The digits of the rule for 2^-10 <= magnitude < 2^63, every step done exactly:
// - magnitude >= 1: n is the least with the binary exponent of 10^n above that of X, at most
//   19. Y = 10^n is a double exactly, and divide_53(X, Y) rounds X / Y to 53 bits, ties to even,
//   as the double division does: Q = X / Y. The choice of n puts Q in (1/20, 1]: 10^(n-1) has a
//   binary exponent at most that of X, so 10^(n-1) < 2X; and X is below 2^(exponent of Y) <= Y.
// - magnitude < 1: times_ten raises the count n while X < 1. Each step drops at most three of
//   the low zero bits of the significand (two for the quarter, one for a carry), and a double's
//   has eleven, so the first three steps are exact and n is the least of 1, 2, 3 with
//   X * 10^n >= 1, told exactly on the integer significand; a larger n is left to the rule.
//   divide_53(X * 10^n, 10) is then X * 10^(n-1) rounded to 53 bits: the double product, which lies
//   in [0.1, 1].
// Q = q * 2^-s with a 53-bit q. times_ten of a significand with at least four low zero bits is
// exact, so R = 10 * Q; where that is below 1, R = 100 * Q and the point falls by one. The
// seventeen digits of R are those of the fixed-point F = R * 2^60, exact as the shift to it
// drops only zero bits: T = floor(R * 10^16), computed as (q * 10^17) >> s or (q * 10^18) >> s
// below 2^113. R >= 10 - 6 * 2^-60 happens only for Q = 1 (the largest double below 1 gives
// R = 10 - 10 * 2^-53; 100 * Q below 10 lies at least 8 * 10^-16 below it, for Q near 0.1), and
// then T = 10^17 tells it. The rounding on the 16th digit and its carry are those of the steps.
std::optional<decimal_digits> exact_digits(double magnitude) {
    auto bits = std::bit_cast<std::uint64_t>(magnitude);
    int field = static_cast<int>(bits >> 52);
    std::uint64_t significand = (bits & fraction_mask) | hidden_bit;
    double q;
    int point;
    if (magnitude >= 1) {
        int binary_exponent = field - double_bias;
        if (binary_exponent > 62) return std::nullopt;
        int n = scaling_power[binary_exponent];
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
    u128 q_significand = (q_bits & fraction_mask) | hidden_bit;
    int q_shift = double_bias + 52 - static_cast<int>(q_bits >> 52);
    auto t = static_cast<std::uint64_t>(q_significand * powers_of_ten[17] >> q_shift);
    if (t < powers_of_ten[16]) {
        t = static_cast<std::uint64_t>(q_significand * powers_of_ten[18] >> q_shift);
        --point;
    }
    if (t >= powers_of_ten[17]) return digits_of(1, 1, point + 1);
    std::uint64_t kept = t / 100; // 15 digits: t has 17
    if (t / 10 % 10 >= 5) ++kept;
    if (kept == powers_of_ten[kept_digits]) return digits_of(1, 1, point + 1);
    return digits_of(kept, kept_digits, point);
}

} // namespace

std::optional<decimal_digits> real_text_digits_fast(double magnitude) {
    std::optional<decimal_digits> digits = whole_digits(magnitude);
    return digits ? digits : exact_digits(magnitude);
}

std::optional<std::string> real_text_fast(double v) {
    if (v == 0 || !std::isfinite(v)) return std::nullopt;
    std::optional<decimal_digits> digits = real_text_digits_fast(std::fabs(v));
    if (!digits) return std::nullopt;
    real_text_bytes text = lay_out_digits(v < 0, *digits);
    return std::string(text.bytes, static_cast<std::size_t>(text.length));
}
