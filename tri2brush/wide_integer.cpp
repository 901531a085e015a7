// Schoolbook arithmetic on sign and magnitude, 32-bit limbs carried in 64 bits.
#include "wide_integer.hpp"

#include <algorithm>

namespace {

wide_integer zero() {
    // The limbs stay unset here: only those below used have a meaning, so a function must write a
    // limb before anything reads it.
    wide_integer z;
    z.used = 0;
    z.negative = false;
    return z;
}

// Drops the zero limbs at the top; zero has no sign.
void trim(wide_integer& a) {
    while (a.used > 0 && a.limbs[a.used - 1] == 0) --a.used;
    // Without this 5 - 5 could end as a negative zero, and the sign rule of the type would be
    // broken.
    if (a.used == 0) a.negative = false;
}

// -1, 0 or 1 as |a| is below, equal to or above |b|.
int compare_magnitudes(const wide_integer& a, const wide_integer& b) {
    // Comparing lengths first is right only for trimmed values: a zero limb on top would make the
    // smaller number look larger.
    if (a.used != b.used) return a.used < b.used ? -1 : 1;
    for (int i = a.used - 1; i >= 0; --i)
        if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
    return 0;
}

// |a| + |b|, with the sign given.
wide_integer add_magnitudes(const wide_integer& a, const wide_integer& b, bool negative) {
    wide_integer r = zero();
    int count = std::max(a.used, b.used);
    std::uint64_t carry = 0;
    for (int i = 0; i < count; ++i) {
        // Two limbs and a carry of 1 come to at most 2^33 - 1, so the carry out is 0 or 1.
        std::uint64_t sum = carry;
        if (i < a.used) sum += a.limbs[i];
        if (i < b.used) sum += b.limbs[i];
        r.limbs[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    r.used = count;
    // The carry can only be 1 here. With all 256 limbs in use there is no place for it, so the sum
    // must stay below 2^8192.
    if (carry != 0 && count < wide_integer::limb_count) r.limbs[r.used++] = 1;
    r.negative = negative;
    trim(r);
    return r;
}

// |a| - |b| for |a| >= |b|, with the sign given.
wide_integer subtract_magnitudes(const wide_integer& a, const wide_integer& b, bool negative) {
    wide_integer r = zero();
    std::int64_t borrow = 0;
    for (int i = 0; i < a.used; ++i) {
        std::int64_t d = static_cast<std::int64_t>(a.limbs[i]) - borrow -
                         (i < b.used ? static_cast<std::int64_t>(b.limbs[i]) : 0);
        // For 2^32 - 1 the low limb gives d = -1, stored as 2^32 - 1 with a borrow of 1; the next
        // gives 1 - 1 = 0, which trim drops. With |a| < |b| the last borrow would be lost.
        borrow = d < 0 ? 1 : 0;
        r.limbs[i] = static_cast<std::uint32_t>(d + (borrow << 32));
    }
    r.used = a.used;
    r.negative = negative;
    trim(r);
    return r;
}

// a + b, where b carries the sign given.
wide_integer signed_sum(const wide_integer& a, const wide_integer& b, bool b_negative) {
    // Unlike signs take the smaller magnitude from the larger and keep the larger one's sign: 3 +
    // -5 becomes 5 - 3 with b's sign, -2.
    if (a.negative == b_negative) return add_magnitudes(a, b, a.negative);
    if (compare_magnitudes(a, b) >= 0) return subtract_magnitudes(a, b, a.negative);
    return subtract_magnitudes(b, a, b_negative);
}

} // namespace

wide_integer wide_from(__int128 v) {
    wide_integer r = zero();
    r.negative = v < 0;
    // Negated as unsigned, because the magnitude of the lowest value, 2^127, does not fit the
    // signed type.
    unsigned __int128 magnitude =
        r.negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    while (magnitude != 0) {
        r.limbs[r.used++] = static_cast<std::uint32_t>(magnitude);
        magnitude >>= 32;
    }
    trim(r);
    return r;
}

wide_integer wide_sum(const wide_integer& a, const wide_integer& b) {
    return signed_sum(a, b, b.negative);
}

wide_integer wide_difference(const wide_integer& a, const wide_integer& b) {
    // Subtracting is adding b with its sign turned; a zero b stays unsigned.
    return signed_sum(a, b, b.used != 0 && !b.negative);
}

wide_integer wide_product(const wide_integer& a, const wide_integer& b) {
    wide_integer r = zero();
    if (a.used == 0 || b.used == 0) return r;
    // A product needs no more limbs than its factors have together; limbs past the 256th are not
    // kept.
    r.used = std::min(a.used + b.used, wide_integer::limb_count);
    // The rows below add to what the limbs hold, so these must start at 0.
    std::fill(r.limbs, r.limbs + r.used, 0u);
    for (int i = 0; i < a.used; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < b.used && i + j < r.used; ++j) {
            // Cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
            std::uint64_t t =
                static_cast<std::uint64_t>(a.limbs[i]) * b.limbs[j] + r.limbs[i + j] + carry;
            r.limbs[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        // Earlier rows reached no further than limb i + b.used - 1, so the first limb here is
        // still 0 and takes the whole carry.
        for (int k = i + b.used; carry != 0 && k < r.used; ++k) {
            std::uint64_t t = static_cast<std::uint64_t>(r.limbs[k]) + carry;
            r.limbs[k] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    r.negative = a.negative != b.negative;
    trim(r);
    return r;
}

wide_integer wide_times_power_of_ten(const wide_integer& a, int k) {
    wide_integer r = a;
    // Nine decimal digits at a time: 10^9 fits one limb.
    for (; k > 0; k -= 9) {
        // For k = 20 the factors are 10^9, 10^9 and 10^2.
        std::uint32_t factor = 1;
        for (int i = 0; i < std::min(k, 9); ++i) factor *= 10;
        std::uint64_t carry = 0;
        for (int i = 0; i < r.used; ++i) {
            std::uint64_t t = static_cast<std::uint64_t>(r.limbs[i]) * factor + carry;
            r.limbs[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0 && r.used < wide_integer::limb_count)
            r.limbs[r.used++] = static_cast<std::uint32_t>(carry);
    }
    // No trim is needed: a trimmed value times a positive factor keeps a top limb that is not
    // zero, and zero keeps used at 0.
    return r;
}

int wide_sign(const wide_integer& a) {
    // Looks at no limb, so it relies on every result having been trimmed.
    return a.used == 0 ? 0 : a.negative ? -1 : 1;
}
