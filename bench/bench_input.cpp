// Writes a large, deterministic input file for the whole-program benchmarks:
//
//   bench_input KIND BYTES FILE
//
// KIND is one of
//   raw6    RAW triangles, six-decimal coordinates in -4096..4096, 60 triangles per named group
//   rawint  the same with whole-number coordinates
//   map     a MAP file laid out as a level editor writes one: "// entity N" and "// brush N"
//           comments, entities of key/value lines, brushes of six plane lines
//   closed  RAW groups that are closed convex solids, wound as a MAP file's planes are: three
//           cubes of 12 triangles for each prism over a 32-sided polygon (124 triangles), whole
//           numbers in -8192..8192
//
// The file ends at the first line end at or after BYTES bytes, so it is at least BYTES long and
// every line, the last one included, ends with LF. The same arguments always give the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static std::uint64_t random_state = 0x2545f4914f6cdd1dULL;
static std::string buffer;
static std::FILE* output = nullptr;
static std::uint64_t written = 0;

// splitmix64: small, fast and the same on every machine.
static std::uint64_t next_random() {
    std::uint64_t z = (random_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A whole number from low to high, both included.
static std::int64_t random_between(std::int64_t low, std::int64_t high) {
    return low + std::int64_t(next_random() % std::uint64_t(high - low + 1));
}

static void put(const char* text) {
    buffer += text;
}

static void put_integer(std::int64_t v) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(v));
    buffer += digits;
}

// micro / 10^6 with exactly six decimals, e.g. -2995.288112.
static void put_six_decimals(std::int64_t micro) {
    if (micro < 0) buffer += '-';
    std::uint64_t m = std::uint64_t(micro < 0 ? -micro : micro);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%llu.%06llu",
                  static_cast<unsigned long long>(m / 1000000),
                  static_cast<unsigned long long>(m % 1000000));
    buffer += digits;
}

// Ends a line and hands full blocks to the file.
static void end_line() {
    buffer += '\n';
    if (buffer.size() >= (1u << 20)) {
        std::fwrite(buffer.data(), 1, buffer.size(), output);
        written += buffer.size();
        buffer.clear();
    }
}

static std::uint64_t size_so_far() {
    return written + buffer.size();
}

static void write_raw(std::uint64_t bytes, bool six_decimals) {
    for (std::int64_t group = 0; size_so_far() < bytes; group++) {
        put("object_");
        put_integer(group);
        end_line();
        for (int triangle = 0; triangle < 60 && size_so_far() < bytes; triangle++) {
            for (int k = 0; k < 9; k++) {
                if (k > 0) put(" ");
                if (six_decimals)
                    put_six_decimals(random_between(-4096000000, 4096000000));
                else
                    put_integer(random_between(-4096, 4096));
            }
            end_line();
        }
    }
}

// One triangle line of three corners.
struct corner {
    std::int64_t x, y, z;
};
static void put_triangle(corner a, corner b, corner c) {
    for (const corner* p : {&a, &b, &c}) {
        if (p != &a) put(" ");
        put_integer(p->x);
        put(" ");
        put_integer(p->y);
        put(" ");
        put_integer(p->z);
    }
    end_line();
}

// A prism over a convex polygon given counter-clockwise seen from above, its caps fanned from
// the first corner, wound clockwise seen from outside: each triangle's (p2 - p1) x (p3 - p1)
// points into the solid.
static void put_prism(const std::int64_t (*polygon)[2], int corners, std::int64_t z0,
                      std::int64_t z1) {
    auto at = [&](int i, std::int64_t z) { return corner{polygon[i][0], polygon[i][1], z}; };
    for (int i = 1; i + 1 < corners; ++i) put_triangle(at(0, z0), at(i, z0), at(i + 1, z0));
    for (int i = 1; i + 1 < corners; ++i) put_triangle(at(0, z1), at(i + 1, z1), at(i, z1));
    for (int i = 0; i < corners; ++i) {
        int j = (i + 1) % corners;
        put_triangle(at(i, z0), at(i, z1), at(j, z1));
        put_triangle(at(i, z0), at(j, z1), at(j, z0));
    }
}

// Cubes and 32-sided prisms in turn, each after a name line, until the file is long enough. The
// 32 corners are those of a circle of radius 1,000 rounded to whole numbers, which stay convex,
// times a whole scale.
static void write_closed(std::uint64_t bytes) {
    std::int64_t circle[32][2];
    for (int i = 0; i < 32; ++i) {
        double a = 2 * M_PI * i / 32;
        circle[i][0] = std::llround(1000 * std::cos(a));
        circle[i][1] = std::llround(1000 * std::sin(a));
    }
    for (std::int64_t group = 0; size_so_far() < bytes; group++) {
        std::int64_t x = random_between(-4096, 4096), y = random_between(-4096, 4096);
        std::int64_t z = random_between(-4096, 4096);
        if (group % 4 != 3) {
            std::int64_t s = random_between(1, 256) * 8;
            std::int64_t square[4][2] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
            put("cube_");
            put_integer(group);
            end_line();
            put_prism(square, 4, z, z + s);
        } else {
            std::int64_t scale = random_between(1, 4), polygon[32][2];
            for (int i = 0; i < 32; ++i) {
                polygon[i][0] = x + scale * circle[i][0];
                polygon[i][1] = y + scale * circle[i][1];
            }
            put("cylinder_");
            put_integer(group);
            end_line();
            put_prism(polygon, 32, z, z + random_between(1, 512) * 8);
        }
    }
}

static const char* const textures[] = {"narrow",  "sand", "+0slipbot", "wizmet1_2", "*lava1",
                                       "city2_3", "sky1", "trigger",   "tech06_1",  "ground1_6"};

// One point of a plane: three numbers in parentheses, each followed by a space.
static void put_point(std::int64_t x, std::int64_t y, std::int64_t z) {
    put("( ");
    put_integer(x);
    put(" ");
    put_integer(y);
    put(" ");
    put_integer(z);
    put(" ) ");
}

// Texture name, offsets, rotation and scales, as the editor writes them after the points.
static void put_texture() {
    put(textures[next_random() % 10]);
    put(" ");
    put_integer(random_between(-8, 8) * 16);
    put(" ");
    put_integer(random_between(-8, 8) * 16);
    put(" ");
    put_integer(next_random() % 4 == 0 ? 90 : 0);
    put(next_random() % 3 == 0 ? " 0.5 0.5" : " 1 1");
    end_line();
}

// An axis-aligned box on the 16-unit grid, six planes, each given by a corner and the two
// points one unit along the plane's axes, as the editor writes a box.
static void write_brush(std::int64_t number) {
    std::int64_t lo[3], hi[3];
    for (int a = 0; a < 3; a++) {
        lo[a] = random_between(-256, 240) * 16;
        hi[a] = lo[a] + random_between(1, 16) * 16;
    }
    put("// brush ");
    put_integer(number);
    end_line();
    put("{");
    end_line();
    put_point(lo[0], lo[1], lo[2]);
    put_point(lo[0], lo[1] + 1, lo[2]);
    put_point(lo[0], lo[1], lo[2] + 1);
    put_texture();
    put_point(lo[0], lo[1], lo[2]);
    put_point(lo[0], lo[1], lo[2] + 1);
    put_point(lo[0] + 1, lo[1], lo[2]);
    put_texture();
    put_point(lo[0], lo[1], lo[2]);
    put_point(lo[0] + 1, lo[1], lo[2]);
    put_point(lo[0], lo[1] + 1, lo[2]);
    put_texture();
    put_point(hi[0], hi[1], hi[2]);
    put_point(hi[0], hi[1] + 1, hi[2]);
    put_point(hi[0] + 1, hi[1], hi[2]);
    put_texture();
    put_point(hi[0], hi[1], hi[2]);
    put_point(hi[0] + 1, hi[1], hi[2]);
    put_point(hi[0], hi[1], hi[2] + 1);
    put_texture();
    put_point(hi[0], hi[1], hi[2]);
    put_point(hi[0], hi[1], hi[2] + 1);
    put_point(hi[0], hi[1] + 1, hi[2]);
    put_texture();
    put("}");
    end_line();
}

static void put_key(const char* key, const char* value) {
    put("\"");
    put(key);
    put("\" \"");
    put(value);
    put("\"");
    end_line();
}

static void put_key_number(const char* key, std::int64_t value) {
    put("\"");
    put(key);
    put("\" \"");
    put_integer(value);
    put("\"");
    end_line();
}

static void put_origin() {
    put("\"origin\" \"");
    put_integer(random_between(-4000, 4000));
    put(" ");
    put_integer(random_between(-4000, 4000));
    put(" ");
    put_integer(random_between(-4000, 4000));
    put("\"");
    end_line();
}

// The world takes about seven tenths of the file; then point entities (lights and the like)
// and brush entities (doors, triggers) of one to four brushes take turns.
static void write_map(std::uint64_t bytes) {
    put("// Game: Quake");
    end_line();
    put("// Format: Standard");
    end_line();
    put("// entity 0");
    end_line();
    put("{");
    end_line();
    put_key("classname", "worldspawn");
    put_key("wad", "gfx/base.wad");
    put_key("message", "generated level");
    put_key_number("sounds", 6);
    put_key_number("worldtype", 2);
    std::int64_t brush = 0;
    while (size_so_far() < bytes / 10 * 7) write_brush(brush++);
    put("}");
    end_line();

    for (std::int64_t entity = 1; size_so_far() < bytes; entity++) {
        put("// entity ");
        put_integer(entity);
        end_line();
        put("{");
        end_line();
        if (entity % 3 != 0) {
            put_key("classname", entity % 3 == 1 ? "light" : "info_player_deathmatch");
            put_origin();
            put_key_number("light", random_between(100, 400));
            if (entity % 5 == 0) put_key("_color", "1 0.9 0.8");
        } else {
            put_key("classname", entity % 2 == 0 ? "func_door" : "trigger_multiple");
            put_key_number("angle", random_between(0, 3) * 90);
            put_key("targetname", "t1");
            int count = int(random_between(1, 4));
            for (int b = 0; b < count; b++) write_brush(b);
        }
        put("}");
        end_line();
    }
}

int main(int argc, char** argv) {
    char* end = nullptr;
    std::uint64_t bytes = argc == 4 ? std::strtoull(argv[2], &end, 10) : 0;
    bool known =
        argc == 4 && (std::strcmp(argv[1], "raw6") == 0 || std::strcmp(argv[1], "rawint") == 0 ||
                      std::strcmp(argv[1], "map") == 0 || std::strcmp(argv[1], "closed") == 0);
    if (!known || end == argv[2] || *end != '\0') {
        std::fprintf(stderr, "usage: bench_input raw6|rawint|map|closed BYTES FILE\n");
        return 2;
    }
    output = std::fopen(argv[3], "wb");
    if (output == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    if (std::strcmp(argv[1], "map") == 0)
        write_map(bytes);
    else if (std::strcmp(argv[1], "closed") == 0)
        write_closed(bytes);
    else
        write_raw(bytes, std::strcmp(argv[1], "raw6") == 0);
    std::fwrite(buffer.data(), 1, buffer.size(), output);
    bool failed = std::ferror(output) != 0;
    if (std::fclose(output) != 0 || failed) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
