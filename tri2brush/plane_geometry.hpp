// The shape of the planes tri2brush writes, judged from their corners as the MAP file holds
// them, which is what an editor reads: a triangle whose corners lie on one line or in one point
// gives no plane, and a brush whose triangles are wound counter-clockwise seen from outside has
// its planes facing inward. Both are decided exactly, never by rounded arithmetic: a warning
// that a file does not deserve is a wrong result too.
#pragma once

#include "wide_integer.hpp"

#include <cstdint>

// A coordinate as written: mantissa * 10^exponent. Every coordinate tri2brush writes has at most
// 15 significant digits, so the mantissa holds it exactly.
struct written_number {
    std::int64_t mantissa;
    int exponent;
};

// The planes of one brush so far: how many, and the sum over them of p1 . (p2 x p3) for the
// corners p1, p2, p3 in the order written. For a closed mesh the sum is six times its volume,
// positive when the triangles run counter-clockwise seen from outside.
struct brush_shape {
    std::int64_t planes;
    __int128 volume;     // the sum, in units of 10^volume_exponent, while it fits
    int volume_exponent; // any while the sum is 0
    bool wide;           // the sum is held in wide_volume, at the same exponent
    wide_integer wide_volume;
};

// Makes the brush one without planes. (A brush_shape of zeros is one too.)
void clear_brush_shape(brush_shape& brush);

// The magnitudes below which whole-number coordinates are taken by add_plane_64 and
// add_plane_128, in 64- and 128-bit arithmetic.
inline constexpr std::int64_t plane_64_limit = std::int64_t{1} << 30;
inline constexpr std::int64_t plane_128_limit = std::int64_t{1} << 40;

// Adds a plane of whole-number coordinates below plane_64_limit in magnitude, x1 y1 z1 x2 ... z3,
// to the brush; true when its corners lie on one line or coincide.
inline bool add_plane_64(brush_shape& brush, const std::int64_t* c);
// The same for coordinates c * 10^exponent of whole numbers c below plane_128_limit in magnitude.
bool add_plane_128(brush_shape& brush, const std::int64_t* c, int exponent);
// The same for any coordinates as written: by add_plane_64 or add_plane_128 where they fit, else
// in the wide integers of wide_integer.hpp.
bool add_written_plane(brush_shape& brush, const written_number (&coordinates)[9]);
// -1, 0 or 1 as the brush's sum is negative, zero or positive.
int winding_sign(const brush_shape& brush);

// Adds a plane's p1 . (p2 x p3), in units of 10^exponent, to the brush's sum; the wide sum
// takes over when the units differ or 128 bits would overflow.
void add_volume_wide(brush_shape& brush, const wide_integer& volume, int exponent);
inline void add_volume(brush_shape& brush, __int128 volume, int exponent) {
    ++brush.planes;
    if (!brush.wide && (brush.volume_exponent == exponent || brush.volume == 0)) {
        __int128 sum;
        if (!__builtin_add_overflow(brush.volume, volume, &sum)) {
            brush.volume = sum;
            brush.volume_exponent = exponent;
            return;
        }
    }
    add_volume_wide(brush, wide_from(volume), exponent);
}

// Why 64 bits do: |c| < 2^30, so the edges differ by less than 2^31, each product of two edge
// components is below 2^62 and their difference below 2^63. The triple product is then below
// 3 * 2^30 * 2^63, well inside 128 bits. The edge product n = (p2 - p1) x (p3 - p1) is zero
// exactly when the corners lie on one line or coincide, and p1 . n = p1 . (p2 x p3), since
// p1 . (p1 x p2) and p1 . (p3 x p1) vanish.
inline bool add_plane_64(brush_shape& brush, const std::int64_t* c) {
    std::int64_t ax = c[3] - c[0], ay = c[4] - c[1], az = c[5] - c[2];
    std::int64_t bx = c[6] - c[0], by = c[7] - c[1], bz = c[8] - c[2];
    std::int64_t nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    __int128 volume = static_cast<__int128>(c[0]) * nx + static_cast<__int128>(c[1]) * ny +
                      static_cast<__int128>(c[2]) * nz;
    add_volume(brush, volume, 0);
    return (nx | ny | nz) == 0;
}
