// The judgement of every brush as the map compiler builds it: closed (the area vectors sum to
// zero and span space), convex and facing out (every corner on or behind every plane), inside
// out, not closed, not convex; repeated triangles told on their own. A table of the meshes
// modellers export, through the whole program, each verdict also checked by a plain judgement of
// the MAP file written (brush_oracle.hpp); random convex polyhedra and their damage by every way
// of the arithmetic; the brushes of more planes than are kept.
#include "brush_judgement.hpp"
#include "brush_oracle.hpp"
#include "brush_shape.hpp"
#include "meshes.hpp"
#include "plane_values.hpp"
#include "program_run.hpp"
#include "test_files.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// One brush of a RAW file: its name line, or none for triangles before the first, and its lines.
struct group {
    std::string name;
    std::string lines; // the RAW lines after the name line, each ended with CR LF
    bool named = true;
};

std::string raw_of(const std::vector<group>& groups) {
    std::string raw;
    for (const group& g : groups) raw += (g.named ? g.name + "\r\n" : "") + g.lines;
    return raw;
}

struct mesh_row {
    const char* what;
    std::vector<group> groups;
    std::vector<oracle_verdict> verdicts; // of the brushes of the MAP file, in order
    std::string errors;                   // all of standard error
    const char* answers = "N\nN\n";
};

void PrintTo(const mesh_row& row, std::ostream* out) {
    *out << row.what;
}

const mesh unit_cube = cube({0, 0, 0}, 64);

// The cube without the triangles of its face k (two from 2k).
mesh without_face(const mesh& m, int k) {
    mesh r;
    for (std::size_t i = 0; i < m.size(); ++i)
        if (i / 2 != static_cast<std::size_t>(k)) r.push_back(m[i]);
    return r;
}

mesh with_face_flipped(const mesh& m, int k) {
    mesh r = m;
    for (std::size_t i = 2 * static_cast<std::size_t>(k); i < 2 * static_cast<std::size_t>(k) + 2;
         ++i)
        std::swap(r[i][1], r[i][2]);
    return r;
}

mesh joined(mesh a, const mesh& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An L seen from above, 128 across, its notch 64 by 64, as a prism 64 high: closed, not convex.
mesh l_prism() {
    return prism({{0, 0}, {128, 0}, {128, 64}, {64, 64}, {64, 128}, {0, 128}},
                 {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}, 0, 64);
}

// A patch of terrain, 4 by 4 cells of uneven heights, facing up: open.
mesh terrain() {
    mesh m;
    auto height = [](std::int64_t i, std::int64_t j) { return (i * 7 + j * 13) % 11; };
    for (std::int64_t i = 0; i < 4; ++i)
        for (std::int64_t j = 0; j < 4; ++j) {
            point3 a{32 * i, 32 * j, height(i, j)}, b{32 * i + 32, 32 * j, height(i + 1, j)},
                c{32 * i + 32, 32 * j + 32, height(i + 1, j + 1)},
                d{32 * i, 32 * j + 32, height(i, j + 1)};
            m.push_back({a, b, c});
            m.push_back({a, c, d});
        }
    return m;
}

// The cube's triangles, each after a colour of three numbers, as some exporters write them.
std::string coloured_lines(const mesh& m) {
    std::string raw;
    for (const std::string& line : {raw_lines_of(m)}) {
        std::size_t start = 0;
        while (start < line.size()) {
            std::size_t end = line.find("\r\n", start);
            raw += "1 0.5 0 " + line.substr(start, end - start) + "\r\n";
            start = end + 2;
        }
    }
    return raw;
}

// The two triangles of the cube's bottom with the first one again, in another turn, at its end.
mesh with_a_repeat(const mesh& m) {
    mesh r = m;
    r.push_back({m[0][1], m[0][2], m[0][0]});
    return r;
}

// A triangle inside the cube's bottom face and the same one wound the other way: the area sum
// stays zero, but the second one's plane faces inward.
mesh with_an_opposite_pair(const mesh& m) {
    mesh r = m;
    mesh_triangle t = {{{8, 8, 0}, {40, 8, 0}, {8, 40, 0}}};
    r.push_back(t);
    r.push_back({t[0], t[2], t[1]});
    return r;
}

const std::string tri = "ROOM.RAW";

const mesh_row mesh_rows[] = {
    // clang-format off
    {"a clockwise cube", {{"Cube", raw_lines_of(unit_cube)}}, {oracle_verdict::sound}, ""},
    {"a counter-clockwise cube", {{"Cube", raw_lines_of(reversed(unit_cube))}}, {oracle_verdict::inside_out}, inside_out_warning(1, 1, "Cube")},
    {"a cube whose faces are split into four triangles each", {{"Cube", raw_lines_of(split_cube({0, 0, 0}, 64))}}, {oracle_verdict::sound}, ""},
    {"the split cube counter-clockwise", {{"Cube", raw_lines_of(reversed(split_cube({0, 0, 0}, 64)))}}, {oracle_verdict::inside_out}, inside_out_warning(1, 1, "Cube")},
    {"a cylinder of 32 sides", {{"Pillar", raw_lines_of(cylinder(32, 1000, 256, {0, 0, 0}))}}, {oracle_verdict::sound}, ""},
    {"a tetrahedron, the fewest planes of a solid", {{"Tip", raw_lines_of({{{{0, 0, 0}, {64, 0, 0}, {0, 64, 0}}}, {{{0, 0, 0}, {0, 0, 64}, {64, 0, 0}}}, {{{0, 0, 0}, {0, 64, 0}, {0, 0, 64}}}, {{{64, 0, 0}, {0, 0, 64}, {0, 64, 0}}}})}}, {oracle_verdict::sound}, ""},
    {"two cubes in one group", {{"Pair", raw_lines_of(joined(unit_cube, cube({200, 0, 0}, 64)))}}, {oracle_verdict::not_convex}, not_convex_warning(1, 1, "Pair")},
    {"an L-shaped prism", {{"Corner", raw_lines_of(l_prism())}}, {oracle_verdict::not_convex}, not_convex_warning(1, 1, "Corner")},
    {"a cube with one face missing", {{"Box", raw_lines_of(without_face(unit_cube, 1))}}, {oracle_verdict::not_closed}, not_closed_warning(1, 1, "Box")},
    {"a cube with one face flipped", {{"Box", raw_lines_of(with_face_flipped(unit_cube, 3))}}, {oracle_verdict::not_closed}, not_closed_warning(1, 1, "Box")},
    // Their area vectors sum to zero, yet the space behind their planes has no end.
    {"a tube open at both ends", {{"Tube", raw_lines_of(without_face(without_face(unit_cube, 1), 0))}}, {oracle_verdict::not_closed}, not_closed_warning(1, 1, "Tube")},
    {"two opposite faces only", {{"Slab", raw_lines_of(mesh(unit_cube.begin(), unit_cube.begin() + 4))}}, {oracle_verdict::not_closed}, not_closed_warning(1, 1, "Slab")},
    {"an open terrain patch", {{"Ground", raw_lines_of(terrain())}}, {oracle_verdict::not_closed}, not_closed_warning(1, 1, "Ground")},
    // The empty line is a name line: the cube falls into two open brushes, the second unnamed.
    {"an empty line inside a group", {{"Cube", raw_lines_of(mesh(unit_cube.begin(), unit_cube.begin() + 6))}, {"", raw_lines_of(mesh(unit_cube.begin() + 6, unit_cube.end()))}}, {oracle_verdict::not_closed, oracle_verdict::not_closed}, not_closed_warning(2, 1, "Cube")},
    // Twelve numbers a line: the colour is read as the first corner.
    {"12 numbers a line, a colour first", {{"Cube", coloured_lines(unit_cube)}}, {oracle_verdict::not_closed}, too_many_numbers_warning(12, 2) + flat_warning(1, 2) + not_closed_warning(1, 1, "Cube")},
    {"a repeated triangle: only its own warning", {{"Cube", raw_lines_of(with_a_repeat(unit_cube))}}, {oracle_verdict::sound}, repeated_warning(1, 14)},
    {"a coplanar opposite triangle: its plane faces inward", {{"Cube", raw_lines_of(with_an_opposite_pair(unit_cube))}}, {oracle_verdict::not_convex}, not_convex_warning(1, 1, "Cube")},
    {"three triangles", {{"Bit", raw_lines_of(mesh(unit_cube.begin(), unit_cube.begin() + 3))}}, {oracle_verdict::few_planes}, few_planes_warning(1, 1, "Bit")},
    // Triangles before the first name line are a brush of their own, the unnamed brush.
    {"a counter-clockwise cube before the first name line", {{"", raw_lines_of(reversed(unit_cube)), false}, {"Cube", raw_lines_of(unit_cube)}}, {oracle_verdict::inside_out, oracle_verdict::sound}, inside_out_warning(1, 1, "")},
    // Each kind counts its brushes and names the first; the kinds come in their order.
    {"brushes of every verdict", {{"Good", raw_lines_of(unit_cube)}, {"Open", raw_lines_of(without_face(unit_cube, 2))}, {"Pair", raw_lines_of(joined(unit_cube, cube({100, 0, 0}, 64)))}, {"Inverted", raw_lines_of(reversed(unit_cube))}, {"Open2", raw_lines_of(terrain())}, {"Tiny", raw_lines_of(mesh(unit_cube.begin(), unit_cube.begin() + 2))}}, {oracle_verdict::sound, oracle_verdict::not_closed, oracle_verdict::not_convex, oracle_verdict::inside_out, oracle_verdict::not_closed, oracle_verdict::few_planes}, few_planes_warning(1, 96, "Tiny") + not_closed_warning(2, 14, "Open") + not_convex_warning(1, 25, "Pair") + inside_out_warning(1, 50, "Inverted")},
    // Decimals kept: the same verdicts in tenths of a unit.
    {"a clockwise cube in decimals", {{"Cube", raw_lines_of(unit_cube, 1)}}, {oracle_verdict::sound}, "", "N\nY\n"},
    {"an L-shaped prism in thousandths", {{"Corner", raw_lines_of(l_prism(), 3)}}, {oracle_verdict::not_convex}, not_convex_warning(1, 1, "Corner"), "N\nY\n"},
    {"a counter-clockwise cube made even", {{"Cube", raw_lines_of(reversed(unit_cube))}}, {oracle_verdict::inside_out}, inside_out_warning(1, 1, "Cube"), "Y\n"},
    // clang-format on
};

class meshes : public testing::TestWithParam<mesh_row> {};

TEST_P(meshes, get_their_verdict) {
    const mesh_row& row = GetParam();
    temp_dir dir;
    write_file(dir.file("ROOM.RAW"), raw_of(row.groups));
    run_result run =
        run_program(tri2brush_program, {dir.path, "ROOM\n" + std::string(row.answers)});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, row.errors);
    // The plain judgement of the MAP file gives each brush the verdict the warnings tell.
    std::vector<map_brush> brushes = brushes_of_map(read_file(dir.file("ROOM.MAP")));
    ASSERT_EQ(brushes.size(), row.verdicts.size());
    for (std::size_t i = 0; i < brushes.size(); ++i)
        EXPECT_STREQ(verdict_name(judge_by_oracle(brushes[i].planes)),
                     verdict_name(row.verdicts[i]))
            << "brush " << i << ", " << brushes[i].name;
}

INSTANTIATE_TEST_SUITE_P(tri2brush, meshes, testing::ValuesIn(mesh_rows), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// The judgement of tri2brush on planes given as written: each corner a written_number, the
// zeros that end a whole number moved to its exponent as read_written_number reads the text.
written_number written(std::int64_t v, int shift) {
    if (v == 0) return {0, 0};
    while (v % 10 == 0) {
        v /= 10;
        ++shift;
    }
    return {v, shift};
}

struct judged {
    std::unique_ptr<plane_store> store = std::make_unique<plane_store>();
    brush_shape brush{};
    judged() { clear_brush_shape(brush, *store); }
};

// How a mesh is handed to the brush: its own whole numbers by the small way, or as written
// numbers of another form, the same shape.
enum class form { small_way, whole, thousandths, far_off, huge };

brush_verdict verdict_in(judged& j, const mesh& m, form f) {
    clear_brush_shape(j.brush, *j.store);
    for (const mesh_triangle& t : m) {
        if (f == form::small_way) {
            kept_plane& plane = next_plane(j.brush);
            for (int k = 0; k < 3; ++k) {
                plane.c[3 * k] = t[static_cast<std::size_t>(k)].x;
                plane.c[3 * k + 1] = t[static_cast<std::size_t>(k)].y;
                plane.c[3 * k + 2] = t[static_cast<std::size_t>(k)].z;
            }
            add_small_plane(j.brush, plane);
            continue;
        }
        written_number c[9];
        for (int k = 0; k < 3; ++k) {
            const point3& p = t[static_cast<std::size_t>(k)];
            std::int64_t v[3] = {p.x, p.y, p.z};
            for (int a = 0; a < 3; ++a) {
                std::int64_t value = v[a] + (f == form::far_off && a == 0 ? 100000000000000 : 0);
                c[3 * k + a] = written(value, f == form::thousandths ? -3
                                              : f == form::huge      ? 100
                                                                     : 0);
            }
        }
        add_written_plane(j.brush, c);
    }
    return judge_brush(j.brush);
}

std::vector<plane_text> texts_of(const mesh& m) {
    std::vector<plane_text> planes;
    for (const mesh_triangle& t : m) {
        plane_text p;
        for (int k = 0; k < 3; ++k) {
            p[static_cast<std::size_t>(3 * k)] = std::to_string(t[static_cast<std::size_t>(k)].x);
            p[static_cast<std::size_t>(3 * k + 1)] =
                std::to_string(t[static_cast<std::size_t>(k)].y);
            p[static_cast<std::size_t>(3 * k + 2)] =
                std::to_string(t[static_cast<std::size_t>(k)].z);
        }
        planes.push_back(p);
    }
    return planes;
}

brush_verdict as_brush_verdict(oracle_verdict v) {
    switch (v) {
    case oracle_verdict::sound: return brush_verdict::sound;
    case oracle_verdict::few_planes: return brush_verdict::few_planes;
    case oracle_verdict::not_closed: return brush_verdict::not_closed;
    case oracle_verdict::not_convex: return brush_verdict::not_convex;
    case oracle_verdict::inside_out: return brush_verdict::inside_out;
    case oracle_verdict::not_judged: return brush_verdict::not_judged;
    case oracle_verdict::unknown: break;
    }
    ADD_FAILURE() << "the oracle did not judge";
    return brush_verdict::sound;
}

// Random convex polyhedra, the hulls of random whole-number points, are sound; wound the other
// way, inside out; with one face removed, not closed; with one corner pushed out, what the plain
// judgement finds (convex or not, as far as it went). Each in every form: its whole numbers by
// the small way and as written, in thousandths (units that differ from plane to plane), moved
// 10^14 away (wide integers) and times 10^100 (the exponent form).
TEST(random_polyhedra, get_the_exact_verdict_every_time) {
    std::mt19937_64 random(27);
    judged j;
    std::map<std::string, int> pushed; // the pushed corners' verdicts, to see both came
    for (int round = 0; round < 240; ++round) {
        hull h = random_hull(random, 5 + static_cast<int>(random() % 9), round % 2 ? 1000 : 60);
        mesh solid = triangles_of(h);
        std::size_t removed = random() % solid.size();
        mesh open = solid;
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(removed));
        // A corner that the faces use, moved away from the middle by as much as it stands off.
        hull moved_out = h;
        int corner = h.faces[random() % h.faces.size()][random() % 3];
        point3 middle{0, 0, 0};
        for (const point3& p : h.points) middle = {middle.x + p.x, middle.y + p.y, middle.z + p.z};
        auto n = static_cast<std::int64_t>(h.points.size());
        point3& p = moved_out.points[static_cast<std::size_t>(corner)];
        std::int64_t k = 1 + static_cast<std::int64_t>(random() % 3);
        p = {p.x + k * (p.x - middle.x / n), p.y + k * (p.y - middle.y / n),
             p.z + k * (p.z - middle.z / n)};
        mesh bent = triangles_of(moved_out);
        oracle_verdict bent_verdict = judge_by_oracle(texts_of(bent));
        ASSERT_NE(bent_verdict, oracle_verdict::unknown);
        ++pushed[verdict_name(bent_verdict)];
        // The oracle agrees on the three made by construction.
        ASSERT_EQ(judge_by_oracle(texts_of(solid)), oracle_verdict::sound) << round;
        ASSERT_EQ(judge_by_oracle(texts_of(reversed(solid))), oracle_verdict::inside_out) << round;
        // A tetrahedron less a face is three triangles, which are no solid.
        bool few = open.size() < 4;
        ASSERT_EQ(judge_by_oracle(texts_of(open)),
                  few ? oracle_verdict::few_planes : oracle_verdict::not_closed)
            << round;
        for (form f :
             {form::small_way, form::whole, form::thousandths, form::far_off, form::huge}) {
            // The wide integers are slow: every fourth round takes them.
            if (f == form::far_off && round % 4 != 0) continue;
            SCOPED_TRACE("round " + std::to_string(round) + ", form " + std::to_string(int(f)));
            EXPECT_EQ(verdict_in(j, solid, f), brush_verdict::sound);
            EXPECT_EQ(verdict_in(j, reversed(solid), f), brush_verdict::inside_out);
            EXPECT_EQ(verdict_in(j, open, f),
                      few ? brush_verdict::few_planes : brush_verdict::not_closed);
            EXPECT_EQ(verdict_in(j, bent, f), as_brush_verdict(bent_verdict));
        }
    }
    EXPECT_GT(pushed["sound"], 10);
    EXPECT_GT(pushed["not convex"], 10);
}

// The same polyhedra through the whole program, many in one file: each kind of warning counts
// the brushes the construction gives and names the first; the decimals kept, in tenths.
TEST(random_polyhedra, are_counted_in_the_warnings) {
    std::mt19937_64 random(28);
    for (const char* answers : {"N\nN\n", "N\nY\n"}) {
        int decimals = answers[2] == 'Y' ? 1 : 0;
        std::string raw;
        std::map<oracle_verdict, int> counts;
        std::map<oracle_verdict, std::pair<std::int64_t, std::string>> first;
        std::int64_t line = 1;
        for (int i = 0; i < 60; ++i) {
            hull h = random_hull(random, 6 + static_cast<int>(random() % 6), 500);
            mesh m = triangles_of(h);
            oracle_verdict v = oracle_verdict::sound;
            if (i % 3 == 1) {
                m = reversed(m);
                v = oracle_verdict::inside_out;
            } else if (i % 3 == 2) {
                m.pop_back();
                v = oracle_verdict::not_closed;
            }
            std::string name = "Hull" + std::to_string(i);
            if (counts[v]++ == 0) first[v] = {line, name};
            raw += name + "\r\n" + raw_lines_of(m, decimals);
            line += 1 + static_cast<std::int64_t>(m.size());
        }
        temp_dir dir;
        write_file(dir.file("ROOM.RAW"), raw);
        run_result run =
            run_program(tri2brush_program, {dir.path, "ROOM\n" + std::string(answers)});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.errors, not_closed_warning(counts[oracle_verdict::not_closed],
                                                 first[oracle_verdict::not_closed].first,
                                                 first[oracle_verdict::not_closed].second) +
                                  inside_out_warning(counts[oracle_verdict::inside_out],
                                                     first[oracle_verdict::inside_out].first,
                                                     first[oracle_verdict::inside_out].second))
            << answers;
    }
}

// The 192-bit way: a square pyramid whose base holds a corner of nine decimals in its middle,
// whose four base triangles fit 40 bits in their unit of 10^-9, and whose sides reach 10^6 in
// whole numbers, beyond 2^40 over 10^-9. The wide way: the same with its tip at 10^100. Sound,
// inside out wound the other way, not closed without a side, not convex with the middle corner
// pushed in (up, toward the tip), still sound pushed out.
TEST(brush_judgement, the_192_bit_and_the_wide_ways) {
    for (const char* tip : {"1000000", "1.0E+100"}) {
        for (const char* middle_z : {"0", "0.000000001", "-0.000000001"}) {
            SCOPED_TRACE(std::string(tip) + ", " + middle_z);
            const char* corner[4][3] = {{"-1000", "-1000", "0"},
                                        {"1000", "-1000", "0"},
                                        {"1000", "1000", "0"},
                                        {"-1000", "1000", "0"}};
            const char* middle[3] = {"0.000000001", "0", middle_z};
            const char* apex[3] = {"0", "0", tip};
            // Base triangles toward the middle, their area vectors up (into the pyramid); the
            // sides from each edge to the tip.
            std::vector<std::vector<const char*>> planes;
            for (int i = 0; i < 4; ++i) {
                const char** a = corner[i];
                const char** b = corner[(i + 1) % 4];
                planes.push_back(
                    {a[0], a[1], a[2], b[0], b[1], b[2], middle[0], middle[1], middle[2]});
                planes.push_back({a[0], a[1], a[2], apex[0], apex[1], apex[2], b[0], b[1], b[2]});
            }
            auto verdict = [&](bool reverse, int skip) {
                judged j;
                for (int p = 0; p < static_cast<int>(planes.size()); ++p) {
                    if (p == skip) continue;
                    written_number c[9];
                    for (int n = 0; n < 9; ++n) {
                        int from = reverse && n >= 3 ? (n < 6 ? n + 3 : n - 3) : n;
                        c[n] = read_written_number(
                            planes[static_cast<std::size_t>(p)][static_cast<std::size_t>(from)]);
                    }
                    add_written_plane(j.brush, c);
                }
                return judge_brush(j.brush);
            };
            bool dented = std::string(middle_z) == "0.000000001";
            EXPECT_EQ(verdict(false, -1),
                      dented ? brush_verdict::not_convex : brush_verdict::sound);
            EXPECT_EQ(verdict(true, -1),
                      dented ? brush_verdict::not_convex : brush_verdict::inside_out);
            EXPECT_EQ(verdict(false, 1), brush_verdict::not_closed);
        }
    }
}

// A brush of up to 4,096 planes is judged whole; one of more is judged closed or not, and a
// closed one is told so, its convexity not judged. The prisms over (i, i^2) are convex with
// coordinates below 2^19; 1,025 corners make 4,096 planes.
TEST(brush_judgement, brushes_of_more_than_4096_planes) {
    struct row {
        int half;
        const char* what;
        bool reverse, open;
        std::string errors;
    } rows[] = {
        {512, "4,096 planes", false, false, ""},
        {512, "4,096 planes wound the other way", true, false, inside_out_warning(1, 1, "Big")},
        {513, "4,104 planes", false, false, unjudged_warning(1, 1, "Big")},
        {513, "4,104 planes wound the other way", true, false, unjudged_warning(1, 1, "Big")},
        {513, "4,103 planes, one missing", false, true, not_closed_warning(1, 1, "Big")},
    };
    for (const row& r : rows) {
        mesh m = parabola_prism(r.half, 64);
        if (r.reverse) m = reversed(m);
        if (r.open) m.pop_back();
        temp_dir dir;
        write_file(dir.file("ROOM.RAW"), "Big\r\n" + raw_lines_of(m));
        run_result run = run_program(tri2brush_program, {dir.path, "ROOM\nN\nN\n"});
        EXPECT_EQ(run.exit_status, 0) << r.what;
        EXPECT_EQ(run.errors, r.errors) << r.what;
    }
}

} // namespace
