// The fast paths of reading a number: the scan of the shape nearly every coordinate has, its
// length alone, and the value of a mantissa and exponent in double arithmetic, each where it
// provably gives what the rule gives (number_rule.hpp); for any other text or value they give
// nothing (a length of 0), and the rule takes over. Inline, as they run for every coordinate
// read.
#pragma once

#include "digit_runs.hpp"
#include "number_scan.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Up to this many digits, the mantissa limit of the rule's scan never turns a digit away: before
// the 18th digit m has at most 17 digits, below 10^17 < 2^60.
inline constexpr int all_digits_taken = 18;
// The powers of ten that a double holds exactly: 10^22 = 2^22 * 5^22 and 5^22 < 2^53.
inline constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int largest_exact_power = 22;
inline constexpr std::uint64_t two_53 = std::uint64_t{1} << 53;

// The digits from p on, into m (which may wrap for a long run; the caller then gives up).
inline const char* take_digits(const char* p, const char* end, std::uint64_t& m) {
    std::uint64_t value = m; // in a register, and the digit in 64 bits, so the loop stays short
    for (; p < end; ++p) {
        std::uint64_t digit = static_cast<unsigned char>(*p) - std::uint64_t{'0'};
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    m = value;
    return p;
}

// The shape nearly every coordinate has: after the leading spaces an optional sign, then 1 to 18
// digits with at most one point among them, then a byte that is no digit, no second point where
// none was read yet, and no exponent letter (or the end). On such a text the rule's scan takes
// every digit into the mantissa (all_digits_taken), lowers E by one for each digit after the
// point and ends at the same byte, so m, E, the sign and the length come out the same. Any other
// text gives length 0 and is left to the rule.
inline number_scan scan_number_fast(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && *p == ' ') ++p;
    number_scan scan{0, true, 0, false, 0, 0};
    if (p < end && (*p == '+' || *p == '-')) scan.negative = *p++ == '-';
    const char* whole = p;
    p = take_digits(p, end, scan.mantissa);
    std::ptrdiff_t whole_digits = p - whole, fraction_digits = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        p = take_digits(p, end, scan.mantissa);
        fraction_digits = p - fraction;
    }
    std::ptrdiff_t digits = whole_digits + fraction_digits;
    if (digits == 0 || digits > all_digits_taken) return number_scan{};
    if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) return number_scan{};
    scan.exponent = -static_cast<int>(fraction_digits);
    scan.length = static_cast<std::size_t>(p - text.data());
    return scan;
}

// Clinger's fast path: where m and 10^|E| are doubles exactly, one correctly rounded operation.
// m * 10^E in double arithmetic, where that gives the bits of the wide_real steps:
// - m < 2^53 and E from -22 to 0. m and 10^-E are doubles exactly, and the division rounds the
//   exact quotient to nearest, ties to even; the quotient, at least 10^-22, is a normal double.
//   The rule makes P = 10^-E exactly (times_ten is exact up to 10^27), divide_53 rounds the
//   same exact quotient to 53 bits in the same way, and to_real keeps that 53-bit value.
// - m < 2^53, E from 1 to 22 and m * 5^E < 2^64. times_ten gives ten times its argument
//   truncated to 64 significant bits, and the significant bits of m * 10^i fit in those of
//   m * 5^i < 2^64 for every i up to E: nothing is truncated and W = m * 10^E exactly, which
//   to_real rounds correctly. m and 10^E are doubles exactly and their product is rounded
//   correctly too, far from an overflow.
// Nothing else is taken.
inline std::optional<double> decimal_value_fast(std::uint64_t mantissa, int exponent) {
    if (mantissa >= two_53 || exponent < -largest_exact_power || exponent > largest_exact_power)
        return std::nullopt;
    auto m = static_cast<double>(mantissa);
    if (exponent == 0) return m;
    if (exponent < 0) return m / exact_powers_of_ten[-exponent];
    unsigned __int128 five_power = 1;
    for (int i = 0; i < exponent; ++i) five_power *= 5;
    if (five_power * mantissa >> 64 != 0) return std::nullopt;
    return m * exact_powers_of_ten[exponent];
}

// The length of a number of the common shape without its value: leading spaces, an optional
// sign, digits with at most one point among them and at least one digit, and after them no
// exponent letter. The rule's scan takes every such digit into the length, whatever the
// mantissa limit does with it, and ends at the same byte. 0 for any other text, which is left
// to the rule.
inline std::size_t numeric_length_fast(std::string_view text) {
    const char* start = text.data();
    const char* p = start;
    const char* end = start + text.size();
    while (p < end && *p == ' ') ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* digits = p;
    p = skip_digits(p, end);
    std::ptrdiff_t count = p - digits;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        p = skip_digits(p, end);
        count += p - fraction;
    }
    if (count == 0) return 0;
    if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) return 0;
    return static_cast<std::size_t>(p - start);
}
