/*
 * Splits MAP text into brushes and judges the shape of one brush with whole numbers alone. The
 * plane texts of a brush become corners scaled to a shared power of ten, so equal points compare
 * equal and a test for zero is exact. The judge then drops repeated triangles, sums the area
 * vectors, checks that they span space and tests corners against planes; the order matters, since
 * the first stage that fails gives the verdict. The arithmetic helpers return false on overflow,
 * which surfaces as the verdict unknown.
 */
#include "brush_oracle.hpp"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

using i128 = __int128;

// A coordinate's text as digits times 10^exponent; none for text that is not a number.
struct decimal {
    // The value is not reduced: "12.50" is held as 1250 with exponent -2, and "1.5E+3" as 15 with
    // exponent 2.
    i128 digits;
    int exponent;
};

std::optional<decimal> decimal_of(const std::string& text) {
    decimal d{0, 0};
    std::size_t at = 0;
    bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    bool point = false, any = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            // Tested before the next digit goes in: 2^100 times 10 plus 9 stays far below 2^127,
            // so the step after it cannot overflow.
            if (d.digits > (i128{1} << 100)) return std::nullopt;
            d.digits = d.digits * 10 + (c - '0');
            any = true;
            if (point) --d.exponent;
        } else {
            break;
        }
    }
    if (at < text.size() && text[at] == 'E') {
        ++at;
        int sign = 1;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            sign = text[at++] == '-' ? -1 : 1;
        int e = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            e = e * 10 + (text[at] - '0');
        d.exponent += sign * e;
    }
    // A digit is required before any exponent and nothing may follow the number, so "", "-", "."
    // and "12x" give none.
    if (!any || at != text.size()) return std::nullopt;
    if (negative) d.digits = -d.digits;
    return d;
}

// The builtin returns true on overflow, hence the negation here and in the two helpers after it. a
// and b are copies, so r may be the same variable as one of them, as in the running sums. After
// false, r holds a wrapped value and must not be used.
bool mul(i128 a, i128 b, i128& r) {
    return !__builtin_mul_overflow(a, b, &r);
}
bool add(i128 a, i128 b, i128& r) {
    return !__builtin_add_overflow(a, b, &r);
}
bool sub(i128 a, i128 b, i128& r) {
    return !__builtin_sub_overflow(a, b, &r);
}

struct point {
    i128 x[3];
};

// The planes' corners in one unit: the finest among the coordinates. False when a number does
// not fit.
bool corners_of(const std::vector<plane_text>& planes, std::vector<std::array<point, 3>>& out) {
    int finest = INT_MAX;
    std::vector<std::array<decimal, 9>> read;
    for (const plane_text& p : planes) {
        std::array<decimal, 9> d{};
        for (int i = 0; i < 9; ++i) {
            std::optional<decimal> v = decimal_of(p[static_cast<std::size_t>(i)]);
            if (!v) return false;
            d[static_cast<std::size_t>(i)] = *v;
            // Zeros have no say in the unit: a 0.000000 would otherwise scale up every other
            // number for nothing.
            if (v->digits != 0) finest = std::min(finest, v->exponent);
        }
        read.push_back(d);
    }
    if (finest == INT_MAX) finest = 0;
    out.clear();
    for (const auto& d : read) {
        std::array<point, 3> corners{};
        for (int i = 0; i < 9; ++i) {
            i128 v = d[static_cast<std::size_t>(i)].digits;
            // With 1.5 and 2 the finest exponent is -1, so they become 15 and 20. The bound of
            // 2^60 also ends the loop within nineteen steps when an exponent is huge. A number
            // already in the finest unit is not bounded here; the checked steps later catch it if
            // it is too large.
            for (int k = d[static_cast<std::size_t>(i)].exponent; k > finest && v != 0; --k)
                if (!mul(v, 10, v) || v > (i128{1} << 60) || v < -(i128{1} << 60)) return false;
            corners[static_cast<std::size_t>(i / 3)].x[i % 3] = v;
        }
        out.push_back(corners);
    }
    return true;
}

bool same_point(const point& a, const point& b) {
    return a.x[0] == b.x[0] && a.x[1] == b.x[1] && a.x[2] == b.x[2];
}

// Tries the three rotations of b, so a b c matches b c a and c a b. The order a c b does not
// match, since that triangle faces the other way.
bool repeats(const std::array<point, 3>& a, const std::array<point, 3>& b) {
    for (int turn = 0; turn < 3; ++turn) {
        bool same = true;
        for (int k = 0; k < 3; ++k)
            same = same && same_point(a[static_cast<std::size_t>(k)],
                                      b[static_cast<std::size_t>((k + turn) % 3)]);
        if (same) return true;
    }
    return false;
}

// The area vector (p2 - p1) x (p3 - p1); false on overflow.
bool area_vector(const std::array<point, 3>& t, i128 (&n)[3]) {
    i128 a[3], b[3];
    for (int k = 0; k < 3; ++k)
        if (!sub(t[1].x[k], t[0].x[k], a[k]) || !sub(t[2].x[k], t[0].x[k], b[k])) return false;
    for (int k = 0; k < 3; ++k) {
        int j = (k + 1) % 3, l = (k + 2) % 3;
        i128 p, q;
        if (!mul(a[j], b[l], p) || !mul(a[l], b[j], q) || !sub(p, q, n[k])) return false;
    }
    return true;
}

// The sign of n . (q - p); false on overflow.
bool side(const i128 (&n)[3], const point& p, const point& q, int& s) {
    i128 sum = 0;
    for (int k = 0; k < 3; ++k) {
        i128 d, t;
        if (!sub(q.x[k], p.x[k], d) || !mul(n[k], d, t) || !add(sum, t, sum)) return false;
    }
    // A positive sign means that q lies on the side the area vector points to, which is the inside
    // of a brush wound clockwise seen from outside.
    s = sum > 0 ? 1 : sum < 0 ? -1 : 0;
    return true;
}

} // namespace

std::vector<map_brush> brushes_of_map(const std::string& map) {
    // Depth 1 is the entity and depth 2 a brush, so a brush is started by the second open brace
    // only, and plane lines elsewhere are passed over.
    std::vector<map_brush> brushes;
    int depth = 0;
    std::size_t start = 0;
    while (start < map.size()) {
        std::size_t end = map.find('\n', start);
        if (end == std::string::npos) end = map.size();
        std::string line = map.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "{") {
            if (++depth == 2) brushes.emplace_back();
        } else if (line == "}") {
            --depth;
        } else if (depth == 2 && line.starts_with("// Brush name -- '") &&
                   brushes.back().planes.empty()) {
            // The prefix is 18 characters and the closing "' //" is 4, so a line of 23 characters
            // holds a name of one. The line must have both parts.
            brushes.back().name = line.substr(18, line.size() - 18 - 4);
        } else if (depth == 2 && line.starts_with("( ")) {
            plane_text p;
            std::size_t at = 0;
            for (int i = 0; i < 9; ++i) {
                // Each corner starts after its own "( ", which also skips the ")" of the corner
                // before. The line must hold all nine coordinates, each followed by a space.
                if (i % 3 == 0) at = line.find("( ", at) + 2;
                std::size_t space = line.find(' ', at);
                p[static_cast<std::size_t>(i)] = line.substr(at, space - at);
                at = space + 1;
            }
            brushes.back().planes.push_back(p);
        }
    }
    return brushes;
}

int repeats_by_oracle(const std::vector<plane_text>& planes) {
    std::vector<std::array<point, 3>> corners;
    if (!corners_of(planes, corners)) return -1;
    int count = 0;
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (repeats(corners[j], corners[i])) {
                // One match is enough: three equal planes count as 2, not 3.
                ++count;
                break;
            }
    return count;
}

oracle_verdict judge_by_oracle(const std::vector<plane_text>& planes) {
    // Counts plane lines as written, before repeats are dropped.
    if (planes.size() < 4) return oracle_verdict::few_planes;
    std::vector<std::array<point, 3>> corners;
    if (!corners_of(planes, corners)) return oracle_verdict::unknown;
    std::vector<std::array<point, 3>> distinct;
    for (const auto& t : corners) {
        bool seen = false;
        for (const auto& d : distinct) seen = seen || repeats(d, t);
        if (!seen) distinct.push_back(t);
    }
    i128 sum[3] = {0, 0, 0};
    std::vector<std::array<i128, 3>> normals;
    // normals and solid grow together, so normals[i] is the area vector of solid[i]; the corner
    // test relies on that.
    std::vector<std::array<point, 3>> solid; // the triangles that are not flat
    for (const auto& t : distinct) {
        i128 n[3];
        if (!area_vector(t, n)) return oracle_verdict::unknown;
        for (int k = 0; k < 3; ++k)
            if (!add(sum[k], n[k], sum[k])) return oracle_verdict::unknown;
        if (n[0] != 0 || n[1] != 0 || n[2] != 0) {
            normals.push_back({n[0], n[1], n[2]});
            solid.push_back(t);
        }
    }
    // The area vectors of a closed surface cancel exactly. Flat triangles add zero, so leaving
    // them in the sum changes nothing.
    if (sum[0] != 0 || sum[1] != 0 || sum[2] != 0) return oracle_verdict::not_closed;
    // Comes after the sum, so a large brush that does not cancel is still called not closed, and
    // before the slower tests, whose cost grows with the square of the triangles.
    if (planes.size() > 4096) return oracle_verdict::not_judged;
    // Three area vectors that span space: the first, the first that is not parallel to it, and
    // any third off the plane of the two (every vector between the first two is parallel to the
    // first).
    bool spans = false;
    std::size_t second = 1;
    i128 c[3] = {0, 0, 0};
    for (; second < normals.size(); ++second) {
        const auto& a = normals[0];
        const auto& b = normals[second];
        for (int k = 0; k < 3; ++k) {
            int u = (k + 1) % 3, v = (k + 2) % 3;
            i128 p, q;
            if (!mul(a[u], b[v], p) || !mul(a[v], b[u], q) || !sub(p, q, c[k]))
                return oracle_verdict::unknown;
        }
        if (c[0] != 0 || c[1] != 0 || c[2] != 0) break;
    }
    // c is perpendicular to the first two directions, so a nonzero product with it proves a third
    // one. With fewer than three normals, or all of them parallel, this loop does not run and
    // spans stays false.
    for (std::size_t l = second + 1; l < normals.size() && !spans; ++l) {
        i128 d = 0;
        for (int k = 0; k < 3; ++k) {
            i128 t;
            if (!mul(c[k], normals[l][k], t) || !add(d, t, d)) return oracle_verdict::unknown;
        }
        spans = d != 0;
    }
    if (!spans) return oracle_verdict::not_closed;
    bool front = false, behind = false;
    for (std::size_t i = 0; i < solid.size(); ++i) {
        i128 n[3] = {normals[i][0], normals[i][1], normals[i][2]};
        for (const auto& t : solid)
            for (const point& q : t) {
                int s = 0;
                if (!side(n, solid[i][0], q, s)) return oracle_verdict::unknown;
                // Both flags cannot stay false: the normals are not all parallel, so some triangle
                // has a corner off another's plane.
                front = front || s < 0;
                behind = behind || s > 0;
            }
    }
    if (front && behind) return oracle_verdict::not_convex;
    return front ? oracle_verdict::inside_out : oracle_verdict::sound;
}

const char* verdict_name(oracle_verdict verdict) {
    switch (verdict) {
    case oracle_verdict::sound: return "sound";
    case oracle_verdict::few_planes: return "fewer than four planes";
    case oracle_verdict::not_closed: return "not closed";
    case oracle_verdict::not_convex: return "not convex";
    case oracle_verdict::inside_out: return "inside out";
    case oracle_verdict::not_judged: return "convexity not judged";
    case oracle_verdict::unknown: return "unknown";
    }
    return "";
}
