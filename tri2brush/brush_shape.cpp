// The planes of a brush: their area vectors summed, repeats found, and the planes kept for the
// judgement of the brush's corners. Most planes come through add_small_plane and
// add_middle_plane (brush_shape.hpp); here are the planes whose coordinates fit neither, the
// sums whose units differ, and the repeats.
//
// Why 64 bits do for the small way: |c| < 2^19, so the edges differ by less than 2^20, each
// product of two edge components is below 2^40 and the area vector's components below 2^41.
// The area vector (p2 - p1) x (p3 - p1) is zero exactly when the corners lie on one line or
// coincide. At most 2^22 such vectors fit a 64-bit sum; the sums are folded into 192 bits every
// kept_plane_limit planes past the store.
//
// Why 128 bits do for the middle way: whole numbers below 2^40 in magnitude make edges below
// 2^41, area vector components below 2^83, and 192 bits hold the sum of more planes than any
// file has.
//
// Why 8,192 bits hold every sum exactly: a coordinate tri2brush writes is m * 10^e with
// |m| < 10^15 and, as real_text writes a double, 10^-339 < |m * 10^e| < 10^309, so e > -354.
// An area vector's component is below 2 * (2 * 10^309)^2 < 10^619 in value; a brush of fewer
// than 2^40 planes sums to below 2^40 * 10^619. Every wide sum is held in units of 10^u with u
// at least the finest of the brush's planes, 2 * e > -708, so as a whole number it stays below
// 2^40 * 10^1327 < 2^4450; each plane's own coordinates, over their finest unit, are below
// 10^(309 + 354) < 2^2203, and their products below 2^4410.
#include "brush_shape.hpp"

#include <limits>

plane_store open_brush_store;

namespace {

// A mantissa below 2^40 times 10^12 or less stays inside 64 bits.
constexpr int largest_scaling = 12;

wide_integer wide_coordinate(const written_number& n, int finest) {
    return wide_times_power_of_ten(wide_from(n.mantissa), n.exponent - finest);
}

// The 192-bit sum as a wide integer.
wide_integer wide_from_192(const sum_192& sum) {
    const wide_integer two_to_64 = wide_from(static_cast<__int128>(1) << 64);
    wide_integer v = wide_from(sum.high);
    v = wide_product(v, two_to_64);
    v = wide_sum(v, wide_from(static_cast<__int128>(static_cast<std::uint64_t>(sum.low >> 64))));
    v = wide_product(v, two_to_64);
    return wide_sum(v, wide_from(static_cast<__int128>(static_cast<std::uint64_t>(sum.low))));
}

sum_192 sum_of_192(const sum_192& a, const sum_192& b) {
    unsigned __int128 low = a.low + b.low;
    return {low, a.high + b.high + static_cast<std::int64_t>(low < a.low)};
}

bool is_zero_192(const sum_192& a) {
    return a.low == 0 && a.high == 0;
}

// sum * 10^k for k >= 0, when it stays below 2^190 in magnitude; false (the sum then means
// nothing) when it would not.
bool times_power_of_ten_192(sum_192& sum, int k) {
    bool negative = sum.high < 0;
    // The magnitude in three 64-bit limbs, the lowest first.
    std::uint64_t limb[3] = {static_cast<std::uint64_t>(sum.low),
                             static_cast<std::uint64_t>(sum.low >> 64),
                             static_cast<std::uint64_t>(sum.high)};
    if (negative) {
        // Two's complement: invert and add one.
        unsigned carry = 1;
        for (std::uint64_t& l : limb) {
            l = ~l + carry;
            carry = carry != 0 && l == 0 ? 1 : 0;
        }
    }
    for (; k > 0; k -= 18) {
        auto factor = powers_of_ten[k < 18 ? k : 18];
        unsigned __int128 carry = 0;
        for (std::uint64_t& l : limb) {
            unsigned __int128 t = static_cast<unsigned __int128>(l) * factor + carry;
            l = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
        if (carry != 0 || (limb[2] >> 62) != 0) return false;
    }
    if (negative) {
        unsigned carry = 1;
        for (std::uint64_t& l : limb) {
            l = ~l + carry;
            carry = carry != 0 && l == 0 ? 1 : 0;
        }
    }
    sum.low = static_cast<unsigned __int128>(limb[1]) << 64 | limb[0];
    sum.high = static_cast<std::int64_t>(limb[2]);
    return true;
}

// Adds v, in units of 10^unit, to the brush's wide sum of that component, which takes the finer
// of the two units.
void add_wide_area(brush_shape& brush, int axis, const wide_integer& v, int unit) {
    wide_integer& sum = brush.wide_sum[axis];
    if (unit < brush.wide_exponent) {
        sum = wide_sum(wide_times_power_of_ten(sum, brush.wide_exponent - unit), v);
    } else {
        sum = wide_sum(sum, wide_times_power_of_ten(v, unit - brush.wide_exponent));
    }
}

// Makes the wide sums the ones the brush adds to, in units of 10^unit at most, their value kept.
void start_wide_sums(brush_shape& brush, int unit) {
    if (!brush.wide) {
        for (wide_integer& sum : brush.wide_sum) {
            sum.used = 0;
            sum.negative = false;
        }
        brush.wide_exponent = unit;
        brush.wide = true;
        return;
    }
    if (unit < brush.wide_exponent) {
        for (wide_integer& sum : brush.wide_sum)
            sum = wide_times_power_of_ten(sum, brush.wide_exponent - unit);
        brush.wide_exponent = unit;
    }
}

// Adds a sum of 192 bits in units of 10^unit to the wide sums.
void add_192_to_wide(brush_shape& brush, const sum_192 (&sum)[3], int unit) {
    start_wide_sums(brush, unit);
    for (int axis = 0; axis < 3; ++axis) add_wide_area(brush, axis, wide_from_192(sum[axis]), unit);
}

void fold_small_sums(brush_shape& brush) {
    for (int axis = 0; axis < 3; ++axis) {
        add_192(brush.small_total[axis], brush.small_sum[axis]);
        brush.small_sum[axis] = 0;
    }
}

bool same_corner(const kept_plane& a, int i, const kept_plane& b, int j, const plane_store& store,
                 int a_index, int b_index) {
    for (int axis = 0; axis < 3; ++axis) {
        if (a.c[3 * i + axis] != b.c[3 * j + axis]) return false;
        if (a.way == plane_way::wide && store.wide_exponents[a_index][3 * i + axis] !=
                                            store.wide_exponents[b_index][3 * j + axis])
            return false;
    }
    return true;
}

// Adds a plane whose coordinates fit neither the small nor the middle way, in units of
// 10^finest, the finest among them, with wide integers.
unsigned add_wide_plane(brush_shape& brush, kept_plane& plane,
                        const written_number (&coordinates)[9], int finest) {
    wide_integer p[9];
    for (int i = 0; i < 9; ++i) p[i] = wide_coordinate(coordinates[i], finest);
    wide_integer n[3];
    wide_area_vector(p, n);
    unsigned flat =
        wide_sign(n[0]) == 0 && wide_sign(n[1]) == 0 && wide_sign(n[2]) == 0 ? flat_plane : 0;
    if (brush.planes++ < kept_plane_limit) {
        for (int i = 0; i < 9; ++i) {
            plane.c[i] = coordinates[i].mantissa;
            // A zero's exponent says nothing: all zeros are one.
            brush.store->wide_exponents[brush.kept][i] = static_cast<std::int16_t>(
                coordinates[i].mantissa == 0 ? 0 : coordinates[i].exponent);
        }
        plane.exponent = finest;
        plane.way = plane_way::wide;
        plane.flat = flat != 0;
        // The mantissas' sums, and the exponents' sums in place of the area vector.
        std::uint64_t e[3] = {0, 0, 0};
        for (int i = 0; i < 9; ++i)
            e[i % 3] += static_cast<std::uint64_t>(brush.store->wide_exponents[brush.kept][i]);
        std::uint64_t hash =
            plane_hash(plane.c, e[0], e[1], e[2], static_cast<std::uint64_t>(finest));
        if (keep_plane(brush, hash)) return flat | repeated_plane;
    } else {
        count_plane_beyond_store(brush);
    }
    start_wide_sums(brush, 2 * finest);
    for (int axis = 0; axis < 3; ++axis) add_wide_area(brush, axis, n[axis], 2 * finest);
    return flat;
}

} // namespace

void clear_brush_shape(brush_shape& brush, plane_store& store) {
    // The table's entries of the planes the brush kept before are the only ones in use.
    if (brush.store == &store)
        for (int i = 0; i < brush.kept; ++i) store.slots[store.planes[i].slot] = 0;
    else
        for (std::uint32_t& slot : store.slots) slot = 0;
    brush.planes = 0;
    brush.kept = 0;
    brush.store = &store;
    brush.next = store.planes;
    for (int axis = 0; axis < 3; ++axis) {
        brush.small_sum[axis] = 0;
        brush.small_total[axis] = {0, 0};
        brush.middle_sum[axis] = {0, 0};
    }
    brush.middle_exponent = INT_MIN;
    brush.wide = false;
    brush.wide_exponent = 0;
}

bool repeats_kept_plane(const brush_shape& brush, int index) {
    const plane_store& store = *brush.store;
    const kept_plane& a = store.planes[index];
    const kept_plane& b = store.planes[brush.kept];
    if (a.way != b.way || a.exponent != b.exponent) return false;
    for (int turn = 0; turn < 3; ++turn) {
        bool same = true;
        for (int corner = 0; corner < 3 && same; ++corner)
            same = same_corner(a, corner, b, (corner + turn) % 3, store, index, brush.kept);
        if (same) return true;
    }
    return false;
}

void count_plane_beyond_store(brush_shape& brush) {
    // At most kept_plane_limit small planes since the last fold: below 2^(41 + 12).
    if (brush.planes % kept_plane_limit == 0) fold_small_sums(brush);
}

void add_middle_area_elsewhere(brush_shape& brush, const __int128 (&n)[3], int exponent) {
    sum_192 area[3] = {{0, 0}, {0, 0}, {0, 0}};
    for (int axis = 0; axis < 3; ++axis) add_192(area[axis], n[axis]);
    if (brush.middle_exponent == INT_MIN) {
        brush.middle_exponent = exponent;
        for (int axis = 0; axis < 3; ++axis) brush.middle_sum[axis] = area[axis];
        return;
    }
    // The finer unit takes the other sum; where 192 bits do not hold it, the wide sums do.
    int step = 2 * (brush.middle_exponent - exponent);
    bool fits = true;
    if (step > 0) {
        sum_192 scaled[3] = {brush.middle_sum[0], brush.middle_sum[1], brush.middle_sum[2]};
        for (sum_192& s : scaled) fits = fits && times_power_of_ten_192(s, step);
        if (fits) {
            for (int axis = 0; axis < 3; ++axis)
                brush.middle_sum[axis] = sum_of_192(scaled[axis], area[axis]);
            brush.middle_exponent = exponent;
            return;
        }
    } else {
        for (sum_192& s : area) fits = fits && times_power_of_ten_192(s, -step);
        if (fits) {
            for (int axis = 0; axis < 3; ++axis)
                brush.middle_sum[axis] = sum_of_192(brush.middle_sum[axis], area[axis]);
            return;
        }
        area[0] = area[1] = area[2] = sum_192{0, 0};
        for (int axis = 0; axis < 3; ++axis) add_192(area[axis], n[axis]);
    }
    add_192_to_wide(brush, area, 2 * exponent);
}

void wide_area_vector(const wide_integer (&p)[9], wide_integer (&n)[3]) {
    wide_integer a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = wide_difference(p[3 + k], p[k]);
        b[k] = wide_difference(p[6 + k], p[k]);
    }
    for (int k = 0; k < 3; ++k) {
        int j = (k + 1) % 3, l = (k + 2) % 3;
        n[k] = wide_difference(wide_product(a[j], b[l]), wide_product(a[l], b[j]));
    }
}

unsigned add_written_plane(brush_shape& brush, const written_number (&coordinates)[9]) {
    // The finest unit among the coordinates; a zero has none of its own.
    int finest = std::numeric_limits<int>::max();
    for (const written_number& n : coordinates)
        if (n.mantissa != 0 && n.exponent < finest) finest = n.exponent;
    if (finest == std::numeric_limits<int>::max()) finest = 0;
    // Most planes are whole numbers of it that 64 or 128 bits handle.
    kept_plane& plane = next_plane(brush);
    std::int64_t* c = plane.c;
    bool fits = true, small = true;
    for (int i = 0; i < 9 && fits; ++i) {
        // A zero is 0 in any unit, also in one coarser than its own.
        std::int64_t m = coordinates[i].mantissa;
        int k = m == 0 ? 0 : coordinates[i].exponent - finest;
        fits = k <= largest_scaling && m < middle_plane_limit / power_of_ten(k) &&
               m > -middle_plane_limit / power_of_ten(k);
        c[i] = fits ? m * power_of_ten(k) : 0;
        small &= c[i] < small_plane_limit && c[i] > -small_plane_limit;
    }
    if (fits && small && finest == 0) return add_small_plane(brush, plane);
    if (fits) return add_middle_plane(brush, plane, finest);
    return add_wide_plane(brush, plane, coordinates, finest);
}

bool area_sum_is_zero(brush_shape& brush) {
    fold_small_sums(brush);
    if (!brush.wide) {
        if (brush.middle_exponent == INT_MIN)
            return is_zero_192(brush.small_total[0]) && is_zero_192(brush.small_total[1]) &&
                   is_zero_192(brush.small_total[2]);
        // Both in the finer unit, where 192 bits hold them.
        sum_192 small[3] = {brush.small_total[0], brush.small_total[1], brush.small_total[2]};
        sum_192 middle[3] = {brush.middle_sum[0], brush.middle_sum[1], brush.middle_sum[2]};
        int step = 2 * brush.middle_exponent;
        bool fits = true;
        for (int axis = 0; axis < 3; ++axis)
            fits = fits && (step < 0 ? times_power_of_ten_192(small[axis], -step)
                                     : times_power_of_ten_192(middle[axis], step));
        if (fits) {
            bool zero = true;
            for (int axis = 0; axis < 3; ++axis)
                zero = zero && is_zero_192(sum_of_192(small[axis], middle[axis]));
            return zero;
        }
    }
    // Every sum in the wide integers, at the finest unit among them.
    if (brush.middle_exponent != INT_MIN) {
        add_192_to_wide(brush, brush.middle_sum, 2 * brush.middle_exponent);
        brush.middle_exponent = INT_MIN;
    }
    add_192_to_wide(brush, brush.small_total, 0);
    for (sum_192& s : brush.small_total) s = {0, 0};
    return wide_sign(brush.wide_sum[0]) == 0 && wide_sign(brush.wide_sum[1]) == 0 &&
           wide_sign(brush.wide_sum[2]) == 0;
}
