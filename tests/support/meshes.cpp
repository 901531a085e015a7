/*
 * Builds triangle meshes in whole-number coordinates and writes them as RAW text. The solids are
 * wound clockwise seen from outside, so the area vector (b - a) x (c - a) of a triangle points
 * into the solid. The cylinder and the parabola prism only make a polygon and its cap triangles
 * and leave the rest to prism, while a random hull keeps points and face indices apart until they
 * are turned into a mesh. Decimals appear only when the text is written, so the shapes themselves
 * close without rounding gaps.
 */
#include "meshes.hpp"

#include <cmath>

namespace {

using i128 = __int128;

point3 minus(point3 a, point3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// One factor of each product is widened first, so the multiplication runs in 128 bits; two 64-bit
// differences could overflow a 64-bit product.
std::array<i128, 3> cross(point3 a, point3 b) {
    return {i128{a.y} * b.z - i128{a.z} * b.y, i128{a.z} * b.x - i128{a.x} * b.z,
            i128{a.x} * b.y - i128{a.y} * b.x};
}

i128 dot(const std::array<i128, 3>& n, point3 d) {
    return n[0] * d.x + n[1] * d.y + n[2] * d.z;
}

// The two triangles of a quad a b c d whose triangle a b c is wound as wanted.
void add_quad(mesh& m, point3 a, point3 b, point3 c, point3 d) {
    // The diagonal runs from c to a in the first triangle and from a to c in the second, so the
    // halves join without a gap. The four corners must lie in one plane.
    m.push_back({a, b, c});
    m.push_back({a, c, d});
}

// The six faces of a cube as quads, each wound clockwise seen from outside.
std::vector<std::array<point3, 4>> cube_faces(point3 o, std::int64_t s) {
    // Corners are given as 0 or 1 per axis and scaled by s. For the bottom face, (s, 0, 0) x (s,
    // s, 0) is (0, 0, s*s), which points up into the cube.
    auto p = [&](int x, int y, int z) { return point3{o.x + x * s, o.y + y * s, o.z + z * s}; };
    return {
        {p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0)}, // bottom: counter-clockwise from above
        {p(0, 0, 1), p(0, 1, 1), p(1, 1, 1), p(1, 0, 1)}, // top: clockwise from above
        {p(0, 0, 0), p(0, 0, 1), p(1, 0, 1), p(1, 0, 0)}, // y = 0
        {p(1, 0, 0), p(1, 0, 1), p(1, 1, 1), p(1, 1, 0)}, // x = 1
        {p(1, 1, 0), p(1, 1, 1), p(0, 1, 1), p(0, 1, 0)}, // y = 1
        {p(0, 1, 0), p(0, 1, 1), p(0, 0, 1), p(0, 0, 0)}, // x = 0
    };
}

} // namespace

mesh cube(point3 corner, std::int64_t size) {
    mesh m;
    for (const auto& f : cube_faces(corner, size)) add_quad(m, f[0], f[1], f[2], f[3]);
    return m;
}

mesh split_cube(point3 corner, std::int64_t size) {
    mesh m;
    for (const auto& f : cube_faces(corner, size)) {
        // The middle of two opposite corners. With an odd size the division truncates, so 0 and 5
        // give 2, but the coordinate that the face shares stays exact and the centre remains in
        // its plane.
        point3 centre = {(f[0].x + f[2].x) / 2, (f[0].y + f[2].y) / 2, (f[0].z + f[2].z) / 2};
        for (int k = 0; k < 4; ++k) m.push_back({f[k], f[(k + 1) % 4], centre});
    }
    return m;
}

// The polygon must run counter-clockwise seen from above, and so must each cap triangle, given as
// indices into it; height must be positive. Otherwise the sides and the caps would not face
// outwards together.
mesh prism(const std::vector<std::pair<std::int64_t, std::int64_t>>& polygon,
           const std::vector<std::array<int, 3>>& caps, std::int64_t z0, std::int64_t height) {
    auto at = [&](int i, std::int64_t z) {
        return point3{polygon[static_cast<std::size_t>(i)].first,
                      polygon[static_cast<std::size_t>(i)].second, z};
    };
    std::int64_t z1 = z0 + height;
    mesh m;
    // The bottom faces down, so its triangles turn counter-clockwise seen from above; the top
    // the other way.
    for (const auto& t : caps) m.push_back({at(t[0], z0), at(t[1], z0), at(t[2], z0)});
    for (const auto& t : caps) m.push_back({at(t[0], z1), at(t[2], z1), at(t[1], z1)});
    int n = static_cast<int>(polygon.size());
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        // The side's bottom edge runs from j to i, against the i to j of the bottom cap, so the
        // two meet as neighbours in a closed surface.
        add_quad(m, at(i, z0), at(i, z1), at(j, z1), at(j, z0));
    }
    return m;
}

mesh cylinder(int sides, std::int64_t radius, std::int64_t height, point3 centre) {
    std::vector<std::pair<std::int64_t, std::int64_t>> polygon;
    for (int i = 0; i < sides; ++i) {
        double a = 2 * M_PI * i / sides;
        // The angle grows from 0, which gives the counter-clockwise order prism needs. Corners are
        // rounded to whole units: radius 10 at 45 degrees gives 7, 7. A small radius with many
        // sides can therefore repeat corners.
        polygon.emplace_back(centre.x + std::llround(radius * std::cos(a)),
                             centre.y + std::llround(radius * std::sin(a)));
    }
    std::vector<std::array<int, 3>> caps;
    // A fan from corner 0, with two triangles fewer than there are sides: 8 sides give 0 1 2 up to
    // 0 6 7.
    for (int i = 1; i + 1 < sides; ++i) caps.push_back({0, i, i + 1});
    return prism(polygon, caps, centre.z, height);
}

mesh parabola_prism(int half, std::int64_t height) {
    std::vector<std::pair<std::int64_t, std::int64_t>> polygon;
    // Points on a parabola are strictly convex without rounding, however many there are. With half
    // 2 they are (-2, 4), (-1, 1), (0, 0), (1, 1) and (2, 4): 5 sides and 3 triangles per cap, 16
    // triangles in all.
    for (std::int64_t i = -half; i <= half; ++i) polygon.emplace_back(i, i * i);
    std::vector<std::array<int, 3>> caps;
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) caps.push_back({0, i, i + 1});
    return prism(polygon, caps, 0, height);
}

mesh reversed(const mesh& m) {
    mesh r;
    // Swapping two corners turns the area vector round, so a solid facing outwards becomes inside
    // out.
    for (const mesh_triangle& t : m) r.push_back({t[0], t[2], t[1]});
    return r;
}

mesh moved(const mesh& m, point3 d) {
    mesh r;
    for (const mesh_triangle& t : m) {
        mesh_triangle u = t;
        for (point3& p : u) p = {p.x + d.x, p.y + d.y, p.z + d.z};
        r.push_back(u);
    }
    return r;
}

// Draws whole sets of points until one is in general position, then finds the faces by trying
// every triple. The span must leave room for count such points: with span 0 and four points the
// loop would never end. The work grows with the fourth power of count, so it suits small counts.
hull random_hull(std::mt19937_64& random, int count, std::int64_t span) {
    for (;;) {
        hull h;
        for (int i = 0; i < count; ++i) {
            auto v = [&] {
                // The remainder runs from 0 to 2 * span, so the result runs from -span to span.
                // The cast comes before the subtraction, which would otherwise wrap in unsigned
                // arithmetic.
                return static_cast<std::int64_t>(random() %
                                                 static_cast<std::uint64_t>(2 * span + 1)) -
                       span;
            };
            h.points.push_back({v(), v(), v()});
        }
        // No four in one plane, so that every face of the hull is one triangle.
        bool general = true;
        int n = count;
        for (int a = 0; a < n && general; ++a)
            for (int b = a + 1; b < n && general; ++b)
                for (int c = b + 1; c < n && general; ++c) {
                    auto normal = cross(minus(h.points[static_cast<std::size_t>(b)],
                                              h.points[static_cast<std::size_t>(a)]),
                                        minus(h.points[static_cast<std::size_t>(c)],
                                              h.points[static_cast<std::size_t>(a)]));
                    // Points that coincide or lie in one line give a zero product as well, so they
                    // are rejected too.
                    for (int d = c + 1; d < n && general; ++d)
                        general = dot(normal, minus(h.points[static_cast<std::size_t>(d)],
                                                    h.points[static_cast<std::size_t>(a)])) != 0;
                }
        if (!general) continue;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                for (int c = b + 1; c < n; ++c) {
                    point3 pa = h.points[static_cast<std::size_t>(a)];
                    auto normal = cross(minus(h.points[static_cast<std::size_t>(b)], pa),
                                        minus(h.points[static_cast<std::size_t>(c)], pa));
                    int above = 0, below = 0;
                    for (int d = 0; d < n; ++d) {
                        if (d == a || d == b || d == c) continue;
                        i128 s = dot(normal, minus(h.points[static_cast<std::size_t>(d)], pa));
                        above += s > 0;
                        below += s < 0;
                    }
                    // The others behind the face: the area vector points to them.
                    if (below == 0) h.faces.push_back({a, b, c});
                    // With the others on the negative side, swapping b and c turns the vector
                    // towards them. A triple with points on both sides is no face, and a point
                    // inside the hull stays in points unused.
                    if (above == 0) h.faces.push_back({a, c, b});
                }
        return h;
    }
}

mesh triangles_of(const hull& h) {
    mesh m;
    for (const auto& f : h.faces)
        m.push_back({h.points[static_cast<std::size_t>(f[0])],
                     h.points[static_cast<std::size_t>(f[1])],
                     h.points[static_cast<std::size_t>(f[2])]});
    return m;
}

std::string decimal_text(std::int64_t v, int decimals) {
    if (decimals == 0) return std::to_string(v);
    std::string digits = std::to_string(v < 0 ? -v : v);
    // Pads to one digit more than the decimals, so that a digit stands before the point: -5 with 2
    // decimals becomes 005, then 0.05, then -0.05.
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits = std::string(static_cast<std::size_t>(decimals) + 1 - digits.size(), '0') + digits;
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return (v < 0 ? "-" : "") + digits;
}

std::string raw_lines_of(const mesh& m, int decimals) {
    std::string raw;
    for (const mesh_triangle& t : m) {
        for (int k = 0; k < 3; ++k) {
            const point3& p = t[static_cast<std::size_t>(k)];
            // The mesh is in units of the last decimal: with 2 decimals, a coordinate of 1234 is
            // written as 12.34.
            raw += (k ? " " : "") + decimal_text(p.x, decimals) + " " +
                   decimal_text(p.y, decimals) + " " + decimal_text(p.z, decimals);
        }
        raw += "\r\n";
    }
    return raw;
}
