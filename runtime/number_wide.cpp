// The wide_real arithmetic under the number conversions: ten times a value, truncated; a
// quotient rounded to 53 bits; the rounding to a double. 128-bit integers hold every
// intermediate exactly, so no floating-point operation takes part.
#include "number_wide.hpp"

#include "runtime_error.hpp"

#include <bit>

namespace {

constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;

// value / 2^shift rounded to nearest, ties to even, for any shift of 0 or more.
std::uint64_t shift_rounded(std::uint64_t value, int shift) {
    if (shift == 0) return value;
    if (shift > 64) return 0; // value < 2^64 is less than half of 2^shift
    u128 whole = value;
    auto kept = static_cast<std::uint64_t>(whole >> shift);
    u128 rest = whole & ((u128{1} << shift) - 1);
    u128 half = u128{1} << (shift - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    return kept;
}

double real_of_bits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

} // namespace

wide_real times_ten(wide_real w) {
    if (w.significand == 0) return w;
    // 10 * S = 8 * (S + S / 4); the quarter loses its two low bits, which is the truncation the
    // results depend on.
    u128 sum = u128{w.significand} + (w.significand >> 2);
    int exponent = w.exponent + 3;
    if ((sum >> 64) != 0) {
        sum >>= 1;
        ++exponent;
    }
    return {w.negative, static_cast<std::uint64_t>(sum), exponent};
}

wide_real divide_53(wide_real a, wide_real b) {
    bool negative = a.negative != b.negative;
    if (a.significand == 0 || b.significand == 0) return {negative, 0, 0};
    // The significands' quotient lies in (1/2, 2). Scaling the dividend so that the integer
    // quotient has 55 bits gives the 53 kept bits, a guard and a round bit; the remainder is
    // the sticky bit.
    int exponent = a.exponent - b.exponent;
    int scale = 54;
    if (a.significand < b.significand) {
        scale = 55;
        --exponent;
    }
    u128 dividend = u128{a.significand} << scale;
    u128 quotient = dividend / b.significand;
    bool inexact = dividend % b.significand != 0;
    auto with_sticky = static_cast<std::uint64_t>(quotient << 1) | (inexact ? 1 : 0);
    std::uint64_t kept = shift_rounded(with_sticky, 3);
    if (kept == hidden_bit << 1) { // rounded up to the next power of two
        kept = hidden_bit;
        ++exponent;
    }
    return {negative, kept << 11, exponent};
}

double to_real(wide_real w) {
    std::uint64_t sign = w.negative ? sign_bit : 0;
    if (w.significand == 0) return real_of_bits(sign);
    if (w.exponent >= -1022) {
        std::uint64_t kept = shift_rounded(w.significand, 11);
        int exponent = w.exponent;
        if (kept == hidden_bit << 1) {
            kept = hidden_bit;
            ++exponent;
        }
        if (exponent > 1023) runtime_error(2);
        auto field = static_cast<std::uint64_t>(exponent + 1023);
        return real_of_bits(sign | field << 52 | (kept & fraction_mask));
    }
    // Below the normal range the value is counted in units of 2^-1074:
    // S * 2^(k - 63) = S / 2^(-1011 - k) units, and k <= -1023 makes the shift at least 12.
    // A count that rounds up to 2^52 is the smallest normal double, whose bits it already is.
    int shift = w.exponent < -1100 ? 65 : -1011 - w.exponent;
    return real_of_bits(sign | shift_rounded(w.significand, shift));
}

wide_real wide_of_real(double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    bool negative = (bits & sign_bit) != 0;
    auto field = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & fraction_mask;
    if (field != 0) return {negative, (fraction | hidden_bit) << 11, field - 1023};
    if (fraction == 0) return {negative, 0, 0};
    // A subnormal: fraction * 2^-1074, normalised so that its top bit is set.
    int lead = std::countl_zero(fraction);
    return {negative, fraction << lead, -1011 - lead};
}
