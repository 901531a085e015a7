// Triangle meshes of whole-number corners for the tests of the brush judgement: solids wound
// clockwise seen from outside, as a MAP file's planes are ((p2 - p1) x (p3 - p1) points inward),
// the damage modellers' exports show, and random convex polyhedra.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

struct point3 {
    std::int64_t x, y, z;
};
using mesh_triangle = std::array<point3, 3>;
using mesh = std::vector<mesh_triangle>;

// A cube of 12 triangles, two to a face, from corner to corner + size.
mesh cube(point3 corner, std::int64_t size);
// The same with each face cut into four triangles at its centre (size even).
mesh split_cube(point3 corner, std::int64_t size);
// A prism over a polygon given counter-clockwise seen from above (+z), its caps cut into the
// triangles of caps (indices of the polygon, counter-clockwise), from z0 up by height.
mesh prism(const std::vector<std::pair<std::int64_t, std::int64_t>>& polygon,
           const std::vector<std::array<int, 3>>& caps, std::int64_t z0, std::int64_t height);
// A prism over a regular polygon of sides corners, its corners rounded to whole numbers (a
// radius of 1,000 keeps 32 of them convex), its caps fanned from the first corner.
mesh cylinder(int sides, std::int64_t radius, std::int64_t height, point3 centre);
// A prism over the convex polygon of the corners (i, i^2) for i from -half to half: 4 * (2 *
// half + 1) - 4 triangles of coordinates below half^2 + 1 and height.
mesh parabola_prism(int half, std::int64_t height);
// The triangles wound the other way.
mesh reversed(const mesh& m);
// The triangles moved by d.
mesh moved(const mesh& m, point3 d);

// A random convex polyhedron: the hull of count random points with coordinates from -span to
// span, no four of them in one plane, its faces wound clockwise seen from outside.
struct hull {
    std::vector<point3> points;
    std::vector<std::array<int, 3>> faces; // indices into points
};
hull random_hull(std::mt19937_64& random, int count, std::int64_t span);
mesh triangles_of(const hull& h);

// The RAW triangle lines of the mesh, "x1 y1 z1 x2 ... z3", each ended with CR LF; with
// decimals > 0 each coordinate is written as the coordinate divided by 10^decimals with that
// many digits after the point ("-0.050").
std::string raw_lines_of(const mesh& m, int decimals = 0);
// A number divided by 10^decimals, written with that many digits after the point.
std::string decimal_text(std::int64_t v, int decimals);
