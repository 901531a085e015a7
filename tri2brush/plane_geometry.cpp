// The planes whose coordinates do not fit 64-bit arithmetic, and the sums that outgrow 128 bits.
//
// Why 8,192 bits hold every plane exactly: a coordinate tri2brush writes is m * 10^e with
// |m| < 10^15 and, as real_text writes a double, 10^-339 < |m * 10^e| < 10^309. Put over the
// finest unit among a plane's nine, 10^F with F <= 338, each is a whole number below 10^647;
// an edge is below 2^2151, an edge product below 2^4303 and the triple product below 2^6456.
// A brush's sum, in units of the finest plane of the brush, holds triple products each below
// 6 * 10^(927 + 1014) < 2^6450, and a file of fewer than 2^40 planes keeps it below 2^6490.
#include "plane_geometry.hpp"

#include "powers_of_ten.hpp"

#include <limits>

namespace {

// A mantissa below 2^40 times 10^12 or less stays inside 64 bits.
constexpr int largest_scaling = 12;

wide_integer wide_coordinate(const written_number& n, int finest) {
    return wide_times_power_of_ten(wide_from(n.mantissa), n.exponent - finest);
}

} // namespace

void clear_brush_shape(brush_shape& brush) {
    brush.planes = 0;
    brush.volume = 0;
    brush.volume_exponent = 0;
    brush.wide = false;
    brush.wide_volume.used = 0;
    brush.wide_volume.negative = false;
}

// Why 128 bits do: whole numbers below 2^40 in magnitude make edges below 2^41, edge products below
// 2^82 and their differences below 2^83, the triple product below 3 * 2^40 * 2^83 < 2^125.
bool add_plane_128(brush_shape& brush, const std::int64_t* c, int exponent) {
    __int128 ax = c[3] - c[0], ay = c[4] - c[1], az = c[5] - c[2];
    __int128 bx = c[6] - c[0], by = c[7] - c[1], bz = c[8] - c[2];
    __int128 nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    add_volume(brush, c[0] * nx + c[1] * ny + c[2] * nz, 3 * exponent);
    return nx == 0 && ny == 0 && nz == 0;
}

bool add_written_plane(brush_shape& brush, const written_number (&coordinates)[9]) {
    // The finest unit among the coordinates; a zero has none of its own.
    int finest = std::numeric_limits<int>::max();
    for (const written_number& n : coordinates)
        if (n.mantissa != 0 && n.exponent < finest) finest = n.exponent;
    if (finest == std::numeric_limits<int>::max()) finest = 0;
    // Most planes are whole numbers of it that 64 or 128 bits handle.
    std::int64_t c[9];
    bool fits = true, small = true;
    for (int i = 0; i < 9 && fits; ++i) {
        // A zero is 0 in any unit, also in one coarser than its own.
        std::int64_t m = coordinates[i].mantissa;
        int k = m == 0 ? 0 : coordinates[i].exponent - finest;
        fits = k <= largest_scaling && m < plane_128_limit / powers_of_ten[k] &&
               m > -plane_128_limit / powers_of_ten[k];
        c[i] = fits ? m * powers_of_ten[k] : 0;
        small &= c[i] < plane_64_limit && c[i] > -plane_64_limit;
    }
    if (fits && small && finest == 0) return add_plane_64(brush, c);
    if (fits) return add_plane_128(brush, c, finest);

    wide_integer p[9];
    for (int i = 0; i < 9; ++i) p[i] = wide_coordinate(coordinates[i], finest);
    wide_integer a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = wide_difference(p[3 + i], p[i]);
        b[i] = wide_difference(p[6 + i], p[i]);
    }
    wide_integer n[3];
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        n[i] = wide_difference(wide_product(a[j], b[k]), wide_product(a[k], b[j]));
    }
    wide_integer volume = wide_product(p[0], n[0]);
    volume = wide_sum(volume, wide_product(p[1], n[1]));
    volume = wide_sum(volume, wide_product(p[2], n[2]));
    ++brush.planes;
    add_volume_wide(brush, volume, 3 * finest);
    return wide_sign(n[0]) == 0 && wide_sign(n[1]) == 0 && wide_sign(n[2]) == 0;
}

void add_volume_wide(brush_shape& brush, const wide_integer& volume, int exponent) {
    if (!brush.wide) {
        brush.wide_volume = wide_from(brush.volume);
        brush.wide = true;
    }
    wide_integer v = volume;
    if (exponent < brush.volume_exponent) {
        brush.wide_volume =
            wide_times_power_of_ten(brush.wide_volume, brush.volume_exponent - exponent);
        brush.volume_exponent = exponent;
    } else if (exponent > brush.volume_exponent) {
        v = wide_times_power_of_ten(v, exponent - brush.volume_exponent);
    }
    brush.wide_volume = wide_sum(brush.wide_volume, v);
}

int winding_sign(const brush_shape& brush) {
    if (brush.wide) return wide_sign(brush.wide_volume);
    return brush.volume > 0 ? 1 : brush.volume < 0 ? -1 : 0;
}
