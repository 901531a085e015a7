#include "number_prediction.hpp"

#include "number_wide.hpp"

#include <bit>

namespace {

constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// m * 10^E as the wide_real that to_real is given.
wide_real wide_value(std::uint64_t mantissa, int exponent) {
    int lead = std::countl_zero(mantissa);
    wide_real w{false, mantissa << lead, 63 - lead};
    if (exponent > 0) {
        for (int i = 0; i < exponent; ++i) w = times_ten(w);
    } else if (exponent < 0) {
        wide_real power{false, top_bit, 0};
        for (int i = 0; i < -exponent; ++i) power = times_ten(power);
        w = divide_53(w, power);
    }
    return w;
}

} // namespace

value_outcome predict_value(std::string_view text) {
    number_scan scan = scan_number(text);
    if (scan.length == 0 || !scan.decimal || scan.mantissa == 0) return value_outcome::zero;
    wide_real w = wide_value(scan.mantissa, scan.exponent);
    // S * 2^(k - 63) with S in [2^63, 2^64): from 2^1024 on, or when the 53-bit rounding of S
    // carries at k = 1023, the double would be infinite.
    if (w.exponent >= 1024 || (w.exponent == 1023 && w.significand >= 0xFFFFFFFFFFFFFC00u))
        return value_outcome::overflows;
    // Below half of the smallest subnormal, 2^-1075, and at it (the tie goes to even zero).
    if (w.exponent < -1075 || (w.exponent == -1075 && w.significand == top_bit))
        return value_outcome::zero;
    return value_outcome::plain;
}
