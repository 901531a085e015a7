// The judgement of a brush once its last plane is in.
//
// The verdict: fewer than four planes are no solid. Closed is the area sum zero (brush_shape.hpp)
// and, for a brush of at most kept_plane_limit planes, the area vectors spanning all three
// directions (a tube open at both ends sums to zero too). The corners are tested only for such a
// closed brush: every corner of a plane that is not flat against every such plane, stopping
// where the verdict is settled, at the first corner in front of a plane when none lies behind.
// Its cost is at most the planes times the distinct corners, twice. A brush of more planes is
// judged closed on its area sum alone, its convexity not judged.
//
// The corner test in the narrowest arithmetic that holds it exactly. The planes that are not
// flat are brought to one unit, the finest among them; their corners, each once, are tested
// against each of them. A corner q lies behind the plane of p1, p2, p3 when
// n . (q - p1) > 0 for n = (p2 - p1) x (p3 - p1), which points behind the plane, away from the
// side it faces.
//
// Why the ways are exact, for coordinates below 2^b in magnitude in the common unit:
// - 64 bits, b = 19: n's components are below 2^41, n . q and n . p1 below 3 * 2^60 each, and
//   their difference below 2^63.
// - 128 bits, b = 40: n's components below 2^83, n . q and n . p1 below 3 * 2^123 each.
// - 192 bits, b = 60: n's components below 2^123 (128 bits), q - p1 below 2^61. Each component
//   is split as n = h * 2^64 + l with 0 <= l < 2^64, so n . d = A * 2^64 + B for A = h . d,
//   below 3 * 2^59 * 2^61 < 2^122, and B = l . d, below 3 * 2^125 < 2^127, both in 128 bits.
//   With B = Bh * 2^64 + Bl, 0 <= Bl < 2^64, the sum is (A + Bh) * 2^64 + Bl: its sign is that
//   of A + Bh, or of Bl when A + Bh is 0.
// - Anything larger, in the wide integers, whose size wide_integer.hpp bounds.
#include "brush_judgement.hpp"

#include "plane_values.hpp"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace {

struct corner {
    std::int64_t x, y, z;
};

// The brush's planes that are not flat, in the common unit, and their corners, each once.
int plane_count = 0;
std::int64_t planes[kept_plane_limit][9];
int corner_count = 0;
corner corners[3 * kept_plane_limit];
// The corners by a hash of their coordinates: 0 for a free entry, else a corner's index + 1.
constexpr std::uint32_t corner_slots = 8 * kept_plane_limit;
std::uint16_t corner_table[corner_slots];
static_assert(3 * kept_plane_limit < 65535);

std::uint32_t corner_hash(const corner& q) {
    std::uint64_t hash = static_cast<std::uint64_t>(q.x) * 0x9E3779B97F4A7C15 +
                         static_cast<std::uint64_t>(q.y) * 0xC2B2AE3D27D4EB4F +
                         static_cast<std::uint64_t>(q.z) * 0x165667B19E3779F9;
    return static_cast<std::uint32_t>(hash >> 49);
}

enum class arithmetic { bits_64, bits_128, bits_192, wide };

// The way whose bounds the coordinates meet, the coordinates put in planes; wide when they need
// more than 60 bits in the common unit or a plane is wide.
arithmetic gather_planes(const brush_shape& brush) {
    const plane_store& store = *brush.store;
    int finest = INT_MAX;
    bool all_small = true;
    plane_count = 0;
    for (int i = 0; i < brush.kept; ++i) {
        const kept_plane& p = store.planes[i];
        if (p.flat) continue;
        if (p.way == plane_way::wide) return arithmetic::wide;
        all_small &= p.way == plane_way::small;
        finest = std::min(finest, p.exponent);
    }
    if (all_small) {
        for (int i = 0; i < brush.kept; ++i)
            if (!store.planes[i].flat) std::copy_n(store.planes[i].c, 9, planes[plane_count++]);
        return arithmetic::bits_64;
    }
    std::int64_t all = 0; // the magnitudes ORed
    for (int i = 0; i < brush.kept; ++i) {
        const kept_plane& p = store.planes[i];
        if (p.flat) continue;
        std::int64_t* c = planes[plane_count++];
        int k = p.exponent - finest;
        if (k > 18) return arithmetic::wide;
        std::int64_t scale = power_of_ten(k);
        for (int n = 0; n < 9; ++n) {
            // Below 2^40 times the scale: within 64 bits while the product stays below 2^60.
            std::int64_t m = p.c[n] < 0 ? -p.c[n] : p.c[n];
            if (k > 0 && m > (std::int64_t{1} << 60) / scale) return arithmetic::wide;
            c[n] = p.c[n] * scale;
            all |= m * scale;
        }
    }
    if (all < middle_plane_limit) return arithmetic::bits_128;
    if (all < (std::int64_t{1} << 60)) return arithmetic::bits_192;
    return arithmetic::wide;
}

// The corners of the planes, each once: most are corners of several triangles. The table is at
// most three eighths full, and emptied again at the end by the same probes.
void gather_corners() {
    corner_count = 0;
    for (int i = 0; i < plane_count; ++i)
        for (int k = 0; k < 3; ++k) {
            corner q = {planes[i][3 * k], planes[i][3 * k + 1], planes[i][3 * k + 2]};
            for (std::uint32_t at = corner_hash(q);; at = (at + 1) % corner_slots) {
                std::uint16_t slot = corner_table[at];
                if (slot == 0) {
                    corners[corner_count++] = q;
                    corner_table[at] = static_cast<std::uint16_t>(corner_count);
                    break;
                }
                const corner& seen = corners[slot - 1];
                if (seen.x == q.x && seen.y == q.y && seen.z == q.z) break;
            }
        }
    for (int i = 0; i < corner_count; ++i) {
        std::uint32_t at = corner_hash(corners[i]);
        while (corner_table[at] != i + 1) at = (at + 1) % corner_slots;
        corner_table[at] = 0;
    }
}

// What the corners showed: one in front of a plane, one behind.
struct sides {
    bool front;
    bool behind;
};

// -1, 0 or 1 as n . (q - p1) is negative, zero or positive, by each way.
struct way_64 {
    std::int64_t n[3], d;
    explicit way_64(const std::int64_t* c) {
        std::int64_t ax = c[3] - c[0], ay = c[4] - c[1], az = c[5] - c[2];
        std::int64_t bx = c[6] - c[0], by = c[7] - c[1], bz = c[8] - c[2];
        n[0] = ay * bz - az * by;
        n[1] = az * bx - ax * bz;
        n[2] = ax * by - ay * bx;
        d = n[0] * c[0] + n[1] * c[1] + n[2] * c[2];
    }
    int side(const corner& q) const {
        std::int64_t s = n[0] * q.x + n[1] * q.y + n[2] * q.z - d;
        return (s > 0) - (s < 0);
    }
    // Whether some of the count corners lie in front of the plane, and some behind it: the
    // least and the largest n . q - d tell, with no branch a corner.
    sides sides_of(const corner* q, int count) const {
        std::int64_t low = 0, high = 0;
        for (int k = 0; k < count; ++k) {
            std::int64_t s = n[0] * q[k].x + n[1] * q[k].y + n[2] * q[k].z - d;
            low = std::min(low, s);
            high = std::max(high, s);
        }
        return sides{(low < 0), (high > 0)};
    }
};

// The area vector of coordinates below 2^61 in magnitude, in 128 bits.
void area_128(const std::int64_t* c, __int128 (&n)[3]) {
    __int128 ax = c[3] - c[0], ay = c[4] - c[1], az = c[5] - c[2];
    __int128 bx = c[6] - c[0], by = c[7] - c[1], bz = c[8] - c[2];
    n[0] = ay * bz - az * by;
    n[1] = az * bx - ax * bz;
    n[2] = ax * by - ay * bx;
}

struct way_128 {
    __int128 n[3], d;
    explicit way_128(const std::int64_t* c) {
        area_128(c, n);
        d = n[0] * c[0] + n[1] * c[1] + n[2] * c[2];
    }
    int side(const corner& q) const {
        __int128 s = n[0] * q.x + n[1] * q.y + n[2] * q.z - d;
        return (s > 0) - (s < 0);
    }
    sides sides_of(const corner* q, int count) const {
        __int128 low = 0, high = 0;
        for (int k = 0; k < count; ++k) {
            __int128 s = n[0] * q[k].x + n[1] * q[k].y + n[2] * q[k].z - d;
            low = std::min(low, s);
            high = std::max(high, s);
        }
        return sides{(low < 0), (high > 0)};
    }
};

struct way_192 {
    __int128 n[3];
    std::int64_t p[3];
    explicit way_192(const std::int64_t* c) {
        area_128(c, n);
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
    }
    int side(const corner& q) const {
        std::int64_t d[3] = {q.x - p[0], q.y - p[1], q.z - p[2]};
        __int128 a = 0, b = 0;
        for (int i = 0; i < 3; ++i) {
            auto h = static_cast<std::int64_t>(n[i] >> 64);
            auto l = static_cast<std::uint64_t>(n[i]);
            a += static_cast<__int128>(h) * d[i];
            b += static_cast<__int128>(l) * d[i];
        }
        __int128 top = a + (b >> 64);
        if (top != 0) return top > 0 ? 1 : -1;
        return static_cast<std::uint64_t>(b) != 0 ? 1 : 0;
    }
    sides sides_of(const corner* q, int count) const {
        sides seen{false, false};
        for (int k = 0; k < count; ++k) {
            int s = side(q[k]);
            seen.front |= s < 0;
            seen.behind |= s > 0;
        }
        return seen;
    }
};

// The planes that are not the plane before them again, facing the same way: the triangles of
// one face mostly come one after the other, and their plane is judged once. Plane b is plane a
// when its corners lie on a and its area vector, then parallel to a's, points the same way:
// their signs agree on an axis where a's is not 0.
int distinct_count = 0;
int distinct_planes[kept_plane_limit];
template <class way>
void gather_distinct_planes() {
    distinct_count = 0;
    for (int i = 0; i < plane_count; ++i) {
        if (distinct_count > 0) {
            way a(planes[distinct_planes[distinct_count - 1]]);
            const std::int64_t* c = planes[i];
            bool on = true;
            for (int k = 0; k < 3 && on; ++k)
                on = a.side({c[3 * k], c[3 * k + 1], c[3 * k + 2]}) == 0;
            if (on) {
                way b(c);
                int axis = a.n[0] != 0 ? 0 : a.n[1] != 0 ? 1 : 2;
                if ((a.n[axis] > 0) == (b.n[axis] > 0)) continue;
            }
        }
        distinct_planes[distinct_count++] = i;
    }
}

// Looks at the corners against the planes until the sides sought are found: a corner in front
// of a plane (stop_at_front), or one behind (not); all corners of a plane at a time.
template <class way>
sides look_at_corners(bool stop_at_front) {
    sides seen{false, false};
    for (int i = 0; i < distinct_count; ++i) {
        sides plane = way(planes[distinct_planes[i]]).sides_of(corners, corner_count);
        seen.front |= plane.front;
        seen.behind |= plane.behind;
        if (stop_at_front ? seen.front : seen.behind) return seen;
    }
    return seen;
}

// Whether the area vectors of the planes span all three directions: with their sum zero, that
// is what makes the space behind all the planes bounded (were every n . d >= 0 for some d, the
// sum zero would make every n . d = 0, and d would be at right angles to all of them). Tubes
// open at both ends and pairs of opposite faces sum to zero too, and fail here.
//
// Why 128 bits do for the small planes' vectors, below 2^41: a cross product of two is below
// 2^83 and its dot product with a third below 2^126. Larger ones are taken in wide integers.
bool small_normals_span_space() {
    __int128 first[3] = {0, 0, 0}, cross[3] = {0, 0, 0};
    int rank = 0;
    for (int i = 0; i < distinct_count && rank < 3; ++i) {
        way_64 plane(planes[distinct_planes[i]]);
        __int128 n[3] = {plane.n[0], plane.n[1], plane.n[2]};
        if (rank == 0) {
            for (int k = 0; k < 3; ++k) first[k] = n[k];
            rank = 1;
        } else if (rank == 1) {
            cross[0] = first[1] * n[2] - first[2] * n[1];
            cross[1] = first[2] * n[0] - first[0] * n[2];
            cross[2] = first[0] * n[1] - first[1] * n[0];
            if ((cross[0] | cross[1] | cross[2]) != 0) rank = 2;
        } else if (cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2] != 0) {
            rank = 3;
        }
    }
    return rank == 3;
}

// The same for area vectors of any size, given one after another to add_to_span: the first,
// the cross product of it and the first not parallel to it, and how many of the three
// directions the vectors given span so far.
struct wide_span {
    wide_integer first[3], cross[3];
    int rank;
};
void add_to_span(wide_span& span, const wide_integer (&n)[3]) {
    if (span.rank == 0) {
        for (int k = 0; k < 3; ++k) span.first[k] = n[k];
        span.rank = 1;
    } else if (span.rank == 1) {
        bool zero = true;
        for (int k = 0; k < 3; ++k) {
            int j = (k + 1) % 3, l = (k + 2) % 3;
            span.cross[k] = wide_difference(wide_product(span.first[j], n[l]),
                                            wide_product(span.first[l], n[j]));
            zero = zero && wide_sign(span.cross[k]) == 0;
        }
        if (!zero) span.rank = 2;
    } else if (span.rank == 2) {
        wide_integer dot = wide_from(0);
        for (int k = 0; k < 3; ++k) dot = wide_sum(dot, wide_product(span.cross[k], n[k]));
        if (wide_sign(dot) != 0) span.rank = 3;
    }
}

bool gathered_normals_span_space() {
    wide_span span{};
    for (int i = 0; i < distinct_count && span.rank < 3; ++i) {
        wide_integer p[9], n[3];
        for (int k = 0; k < 9; ++k) p[k] = wide_from(planes[distinct_planes[i]][k]);
        wide_area_vector(p, n);
        add_to_span(span, n);
    }
    return span.rank == 3;
}

// The verdict of a brush whose area sum is zero, by the way: not closed when the area vectors
// do not span space; else from a first look that stops at the first plane with a corner in
// front and, when it found one before any corner behind, a second that stops at the first
// plane with a corner behind.
template <class way>
brush_verdict verdict_by() {
    gather_distinct_planes<way>();
    bool spans;
    if constexpr (std::is_same_v<way, way_64>)
        spans = small_normals_span_space();
    else
        spans = gathered_normals_span_space();
    if (!spans) return brush_verdict::not_closed;
    gather_corners();
    sides first = look_at_corners<way>(true);
    if (!first.front) return first.behind ? brush_verdict::sound : brush_verdict::not_closed;
    if (first.behind || look_at_corners<way>(false).behind) return brush_verdict::not_convex;
    return brush_verdict::inside_out;
}

// The wide way, the coordinates made wide integers over the finest unit of the brush as they
// are needed: slow, and only for coordinates written in the exponent form or of many digits.
wide_integer wide_coordinate(const plane_store& store, int plane, int n, int finest) {
    const kept_plane& p = store.planes[plane];
    int exponent = p.way == plane_way::wide ? store.wide_exponents[plane][n] : p.exponent;
    if (p.c[n] == 0) return wide_from(0);
    return wide_times_power_of_ten(wide_from(p.c[n]), exponent - finest);
}

brush_verdict wide_verdict(const brush_shape& brush) {
    const plane_store& store = *brush.store;
    int finest = INT_MAX;
    for (int i = 0; i < brush.kept; ++i) {
        const kept_plane& p = store.planes[i];
        if (p.flat) continue;
        for (int n = 0; n < 9; ++n) {
            int e = p.way == plane_way::wide ? store.wide_exponents[i][n] : p.exponent;
            if (p.c[n] != 0) finest = std::min(finest, e);
        }
    }
    if (finest == INT_MAX) finest = 0;
    wide_span span{};
    for (int i = 0; i < brush.kept && span.rank < 3; ++i) {
        if (store.planes[i].flat) continue;
        wide_integer p[9], n[3];
        for (int k = 0; k < 9; ++k) p[k] = wide_coordinate(store, i, k, finest);
        wide_area_vector(p, n);
        add_to_span(span, n);
    }
    bool spans = span.rank == 3;
    if (!spans) return brush_verdict::not_closed;
    // The two looks of verdict_by, in one: a corner behind found before the first in front
    // spares the second.
    sides seen{false, false};
    for (int pass = 0; pass < 2; ++pass) {
        bool stop_at_front = pass == 0;
        for (int i = 0; i < brush.kept; ++i) {
            if (store.planes[i].flat) continue;
            wide_integer p[9], normal[3];
            for (int n = 0; n < 9; ++n) p[n] = wide_coordinate(store, i, n, finest);
            wide_area_vector(p, normal);
            for (int q = 0; q < brush.kept; ++q) {
                if (store.planes[q].flat) continue;
                for (int corner = 0; corner < 3; ++corner) {
                    wide_integer s = wide_from(0);
                    for (int k = 0; k < 3; ++k) {
                        wide_integer v = wide_coordinate(store, q, 3 * corner + k, finest);
                        s = wide_sum(s, wide_product(normal[k], wide_difference(v, p[k])));
                    }
                    int side = wide_sign(s);
                    seen.front |= side < 0;
                    seen.behind |= side > 0;
                    if (stop_at_front ? side < 0 : side > 0) goto looked;
                }
            }
        }
    looked:
        if (pass == 0 && !seen.front)
            return seen.behind ? brush_verdict::sound : brush_verdict::not_closed;
        if (seen.behind) return brush_verdict::not_convex;
    }
    return brush_verdict::inside_out;
}

// The verdict of a brush of at most kept_plane_limit planes whose area sum is zero: not_closed
// when its area vectors do not span all three directions, else the corner test's sound,
// not_convex or inside_out.
brush_verdict judge_corners(const brush_shape& brush) {
    arithmetic way = gather_planes(brush);
    if (way == arithmetic::wide) return wide_verdict(brush);
    switch (way) {
    case arithmetic::bits_64: return verdict_by<way_64>();
    case arithmetic::bits_128: return verdict_by<way_128>();
    default: return verdict_by<way_192>();
    }
}

} // namespace

brush_verdict judge_brush(brush_shape& brush) {
    if (brush.planes < 4) return brush_verdict::few_planes;
    if (!area_sum_is_zero(brush)) return brush_verdict::not_closed;
    if (brush.planes > kept_plane_limit) return brush_verdict::not_judged;
    return judge_corners(brush);
}
