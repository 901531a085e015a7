// The shape of the planes tri2brush writes, taken from their corners as the MAP file holds them,
// which is what an editor reads: a triangle whose corners lie on one line or in one point gives
// no plane, a triangle that repeats an earlier one of its brush gives the same plane again, and
// a brush is closed when the area vectors (p2 - p1) x (p3 - p1) of its triangles sum to zero.
// Everything is decided exactly on whole numbers (brush_shape.cpp says why each way is exact):
// a warning that a file does not deserve is a wrong result too. The brush keeps the first
// kept_plane_limit planes for the judgement of its corners (brush_judgement.hpp), so memory
// stays flat.
#pragma once

#include "plane_values.hpp"
#include "wide_integer.hpp"

#include <climits>
#include <cstdint>

// A signed whole number of 192 bits, high * 2^128 + low: the area sums of the middle way.
struct sum_192 {
    unsigned __int128 low;
    std::int64_t high;
};

// How a kept plane holds its corners.
enum class plane_way : std::uint8_t {
    small,  // c are the coordinates at exponent 0, each below small_plane_limit in magnitude
    middle, // c are the coordinates in units of 10^exponent, below middle_plane_limit
    wide,   // c are the mantissas; the exponents are in the store's wide_exponents
};

// A plane as its brush keeps it, in one form whatever way its line came, so that equal corners
// are equal here: the unit is the finest the written coordinates need (10^-F for F decimals).
struct kept_plane {
    std::int64_t c[10]; // x1 y1 z1 x2 ... z3, and room for a tenth value that means nothing
    std::int32_t exponent;
    plane_way way;
    bool flat;
    std::uint16_t slot; // its entry in the table of the brush's triangles
};

// The planes that a brush keeps, and how many at most.
inline constexpr int kept_plane_limit = 4096;
struct plane_store {
    kept_plane planes[kept_plane_limit + 1]; // the last for a plane beyond the kept ones
    std::int16_t wide_exponents[kept_plane_limit][9];
    // The brush's triangles by a hash of their corners that a turn of them keeps: 0 for a free
    // entry, else the tag (the bits above the lowest 13 of the hash) and the plane's index + 1.
    std::uint32_t slots[2 * kept_plane_limit];
};
// The store of the program's open brush.
extern plane_store open_brush_store;

// The planes of one brush so far: how many, the planes kept, and the sum of their area vectors,
// each triangle that repeats none before it counted once.
struct brush_shape {
    std::int64_t planes; // plane lines
    int kept;            // planes in the store: the first kept_plane_limit that repeat none
    plane_store* store;
    kept_plane* next; // the store's plane after the kept ones
    // The small planes' area vectors since the last fold into small_total (each below 2^41, so
    // at most 2^22 of them fit 64 bits), and the middle ones' in units of 10^(2 * middle_exponent).
    std::int64_t small_sum[3];
    sum_192 small_total[3];
    sum_192 middle_sum[3];
    int middle_exponent; // INT_MIN while the brush has no middle plane
    // The wide planes', and the middle ones' that 192 bits or their unit could not hold, in units
    // of 10^wide_exponent.
    bool wide;
    int wide_exponent;
    wide_integer wide_sum[3];
};

// What adding a plane found: its corners lie on one line or coincide, it repeats a triangle of
// the brush corner for corner in the same turn. Either, both or none.
inline constexpr unsigned flat_plane = 1;
inline constexpr unsigned repeated_plane = 2;

// Makes the brush one without planes, kept in the store.
void clear_brush_shape(brush_shape& brush, plane_store& store);
// Where the coordinates of the brush's next plane go: its next free kept plane, or past the ones
// it keeps a place that each plane that comes writes over.
inline kept_plane& next_plane(brush_shape& brush);
// Adds the plane whose whole-number coordinates, below small_plane_limit in magnitude, are in
// plane, its next_plane; gives flat_plane, repeated_plane, both or 0.
inline unsigned add_small_plane(brush_shape& brush, kept_plane& plane);
// The same for coordinates c * 10^exponent below middle_plane_limit, exponent the finest unit
// their written form needs (1.5 is 15 tenths, not 150 hundredths).
inline unsigned add_middle_plane(brush_shape& brush, kept_plane& plane, int exponent);
// The same for any coordinates as written: the small or middle way where they fit, else wide.
unsigned add_written_plane(brush_shape& brush, const written_number (&coordinates)[9]);
// True when the area vectors of the brush's triangles sum to zero.
bool area_sum_is_zero(brush_shape& brush);
// The area vector (p2 - p1) x (p3 - p1) of a plane's corners x1 y1 z1 x2 ... z3 as wide integers.
void wide_area_vector(const wide_integer (&p)[9], wide_integer (&n)[3]);

// ---------------------------------------------------------------------------------------------
// The steps below are inline: the plane writer's loop takes them in place, a plane a line.

inline kept_plane& next_plane(brush_shape& brush) {
    return *brush.next;
}

// Adds v, with no test: the sums it serves stay far below 2^191.
inline void add_192(sum_192& sum, __int128 v) {
    auto u = static_cast<unsigned __int128>(v);
    unsigned __int128 low = sum.low + u;
    sum.high += static_cast<std::int64_t>(low < u) - static_cast<std::int64_t>(v < 0);
    sum.low = low;
}

// A hash of a plane's corners that each of their three turns gives alike: from their sums, the
// same in any order, and the area vector n, the same in each turn; a plane that is not small
// adds its exponent. Products by large odd numbers put every input into the top bits.
inline std::uint64_t plane_hash(const std::int64_t* c, std::uint64_t nx, std::uint64_t ny,
                                std::uint64_t nz, std::uint64_t exponent) {
    auto sx = static_cast<std::uint64_t>(c[0] + c[3] + c[6]);
    auto sy = static_cast<std::uint64_t>(c[1] + c[4] + c[7]);
    auto sz = static_cast<std::uint64_t>(c[2] + c[5] + c[8]);
    return sx * 0x9E3779B97F4A7C15 + sy * 0xC2B2AE3D27D4EB4F + sz * 0x165667B19E3779F9 +
           nx * 0x27D4EB2F165667C5 + ny * 0xFF51AFD7ED558CCD + nz * 0xC4CEB9FE1A85EC53 +
           exponent * 0x94D049BB133111EB;
}
// True when the plane at the brush's next free place repeats the kept plane at index: the same
// way and unit, and the same corners in the same turn, from any of the three.
[[gnu::noinline]] bool repeats_kept_plane(const brush_shape& brush, int index);
// The brush's plane count past the planes it keeps, when one more comes: the small sums are
// folded in, now and then, so that they stay within 64 bits.
[[gnu::cold, gnu::noinline]] void count_plane_beyond_store(brush_shape& brush);
// Adds a middle plane's area vector, in units of 10^(2 * exponent), to a brush whose middle sum
// has another unit or none yet.
[[gnu::noinline]] void add_middle_area_elsewhere(brush_shape& brush, const __int128 (&n)[3],
                                                 int exponent);

// Keeps the plane the caller filled in at the brush's next free place (everything but slot, and
// wide_exponents for a wide plane) and gives false; or, when it repeats a plane kept before,
// keeps nothing and gives true. hash is plane_hash of it. The table is at most half full, so a
// free entry is never far; a tag that matches is checked on the corners themselves.
inline constexpr std::uint32_t slot_index_mask = 0x1FFF;
static_assert(kept_plane_limit + 1 <= slot_index_mask);
inline bool keep_plane(brush_shape& brush, std::uint64_t hash) {
    plane_store& store = *brush.store;
    constexpr std::uint32_t last_slot = 2 * kept_plane_limit - 1;
    std::uint32_t tag = static_cast<std::uint32_t>(hash) & ~slot_index_mask;
    auto at = static_cast<std::uint32_t>(hash >> 51) & last_slot;
    for (;; at = (at + 1) & last_slot) {
        std::uint32_t slot = store.slots[at];
        if (slot == 0) break;
        if ((slot & ~slot_index_mask) == tag &&
            repeats_kept_plane(brush, static_cast<int>(slot & slot_index_mask) - 1))
            return true;
    }
    store.slots[at] = tag | static_cast<std::uint32_t>(brush.kept + 1);
    brush.next->slot = static_cast<std::uint16_t>(at);
    ++brush.kept;
    ++brush.next;
    return false;
}

inline unsigned add_small_plane(brush_shape& brush, kept_plane& plane) {
    const std::int64_t* c = plane.c;
    std::int64_t ax = c[3] - c[0], ay = c[4] - c[1], az = c[5] - c[2];
    std::int64_t bx = c[6] - c[0], by = c[7] - c[1], bz = c[8] - c[2];
    std::int64_t nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    unsigned flat = (nx | ny | nz) == 0 ? flat_plane : 0;
    if (brush.planes++ < kept_plane_limit) [[likely]] {
        plane.exponent = 0;
        plane.way = plane_way::small;
        plane.flat = flat != 0;
        auto hash = plane_hash(c, static_cast<std::uint64_t>(nx), static_cast<std::uint64_t>(ny),
                               static_cast<std::uint64_t>(nz), 0);
        if (keep_plane(brush, hash)) [[unlikely]]
            return flat | repeated_plane;
    } else {
        count_plane_beyond_store(brush);
    }
    brush.small_sum[0] += nx;
    brush.small_sum[1] += ny;
    brush.small_sum[2] += nz;
    return flat;
}

inline unsigned add_middle_plane(brush_shape& brush, kept_plane& plane, int exponent) {
    const std::int64_t* c = plane.c;
    std::int64_t ax = c[3] - c[0], ay = c[4] - c[1], az = c[5] - c[2];
    std::int64_t bx = c[6] - c[0], by = c[7] - c[1], bz = c[8] - c[2];
    __int128 n[3] = {static_cast<__int128>(ay) * bz - static_cast<__int128>(az) * by,
                     static_cast<__int128>(az) * bx - static_cast<__int128>(ax) * bz,
                     static_cast<__int128>(ax) * by - static_cast<__int128>(ay) * bx};
    unsigned flat = (n[0] | n[1] | n[2]) == 0 ? flat_plane : 0;
    if (brush.planes++ < kept_plane_limit) [[likely]] {
        plane.exponent = exponent;
        plane.way = plane_way::middle;
        plane.flat = flat != 0;
        auto hash =
            plane_hash(c, static_cast<std::uint64_t>(n[0]), static_cast<std::uint64_t>(n[1]),
                       static_cast<std::uint64_t>(n[2]), static_cast<std::uint64_t>(exponent));
        if (keep_plane(brush, hash)) [[unlikely]]
            return flat | repeated_plane;
    } else {
        count_plane_beyond_store(brush);
    }
    if (exponent == brush.middle_exponent) [[likely]] {
        add_192(brush.middle_sum[0], n[0]);
        add_192(brush.middle_sum[1], n[1]);
        add_192(brush.middle_sum[2], n[2]);
    } else {
        add_middle_area_elsewhere(brush, n, exponent);
    }
    return flat;
}
