// Signed integers of up to 8,192 bits, exactly, for the rare planes whose geometry does not fit
// 128 bits: coordinates written with many decimals, or in the exponent form. Fixed storage, so a
// value never allocates. Schoolbook arithmetic on values, as slow as that is: the common planes
// never come here.
#pragma once

#include <cstdint>

struct wide_integer {
    static constexpr int limb_count = 256; // 32-bit limbs, the lowest first
    std::uint32_t limbs[limb_count];
    int used;      // limbs in use: those above are zero, and so is the value when 0
    bool negative; // never set for zero
};

wide_integer wide_from(__int128 v);
// The sum, the difference and the product; each stays below 2^8192 in magnitude for every plane
// tri2brush writes (brush_shape.cpp says why).
wide_integer wide_sum(const wide_integer& a, const wide_integer& b);
wide_integer wide_difference(const wide_integer& a, const wide_integer& b);
wide_integer wide_product(const wide_integer& a, const wide_integer& b);
// a * 10^k, for k >= 0.
wide_integer wide_times_power_of_ten(const wide_integer& a, int k);
// -1, 0 or 1 as the value is negative, zero or positive.
int wide_sign(const wide_integer& a);
