// The shape of the planes, judged exactly: flat triangles, repeated triangles and the area sum
// of a brush by each of the three ways (64 bits, 128 bits, wide integers) against sums made here
// in 128 bits; decimals and exponents as written, where doubles would round; the coordinates read
// from a plane's text, in the one unit a brush keeps them in; and the wide integers against
// 128-bit arithmetic.
#include "brush_shape.hpp"
#include "field_text.hpp"
#include "plane_text.hpp"
#include "plane_text_internal.hpp"
#include "plane_values.hpp"
#include "wide_integer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct triangle {
    std::int64_t c[9];
};

// The area vector (p2 - p1) x (p3 - p1) in 128 bits: the oracle for coordinates below 2^40.
struct area {
    __int128 n[3];
};
area area_of(const triangle& t) {
    const std::int64_t* c = t.c;
    __int128 ax = c[3] - c[0], ay = c[4] - c[1], az = c[5] - c[2];
    __int128 bx = c[6] - c[0], by = c[7] - c[1], bz = c[8] - c[2];
    return {{ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx}};
}

int sign(__int128 v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

bool is_flat(const triangle& t) {
    area a = area_of(t);
    return a.n[0] == 0 && a.n[1] == 0 && a.n[2] == 0;
}

// The same corners in the same turn.
bool repeats(const triangle& a, const triangle& b) {
    for (int turn = 0; turn < 3; ++turn) {
        bool same = true;
        for (int k = 0; k < 9 && same; ++k) same = a.c[k] == b.c[(k + 3 * turn) % 9];
        if (same) return true;
    }
    return false;
}

// A brush and a store of its own: each store is as large as the program's.
struct test_brush {
    std::unique_ptr<plane_store> store = std::make_unique<plane_store>();
    brush_shape brush{};
    test_brush() { clear_brush_shape(brush, *store); }
};

unsigned add_by_small_way(brush_shape& brush, const triangle& t) {
    kept_plane& plane = next_plane(brush);
    for (int k = 0; k < 9; ++k) plane.c[k] = t.c[k];
    return add_small_plane(brush, plane);
}

unsigned add_by_middle_way(brush_shape& brush, const triangle& t, int exponent) {
    kept_plane& plane = next_plane(brush);
    for (int k = 0; k < 9; ++k) plane.c[k] = t.c[k];
    return add_middle_plane(brush, plane, exponent);
}

// A whole number written as real_text writes it, read back: the zeros that end it go to the
// exponent, as in "1.0E+015", with the exponent shift on top.
written_number written(std::int64_t v, int shift) {
    if (v == 0) return {0, 0};
    int exponent = shift;
    while (v % 10 == 0) {
        v /= 10;
        ++exponent;
    }
    return {v, exponent};
}

// Random brushes, many of them flat, repeated or summing to 0: each way of adding a plane gives
// the oracle's flatness, repeats and area sum. Small coordinates take the small way; all take
// the middle way, also in a unit of 10^-6; the written way takes them as written, times 10^30,
// which is no other shape, and wide where their digits reach 2^40.
TEST(brush_shape, every_way_agrees_with_the_oracle) {
    std::mt19937_64 random(20);
    test_brush small, middle, scaled, as_written;
    for (int round = 0; round < 3000; ++round) {
        std::int64_t spans[] = {3, 9, (std::int64_t{1} << 18) - 1, (std::int64_t{1} << 39) - 1,
                                std::int64_t{99999999999999}};
        std::int64_t span = spans[round % 5];
        bool is_small = span < small_plane_limit, is_middle = span < middle_plane_limit;
        for (test_brush* b : {&small, &middle, &scaled, &as_written})
            clear_brush_shape(b->brush, *b->store);
        __int128 sum[3] = {0, 0, 0};
        std::vector<triangle> seen;
        int planes = 1 + static_cast<int>(random() % 8);
        for (int p = 0; p < planes; ++p) {
            triangle t;
            for (std::int64_t& v : t.c)
                v = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(2 * span + 1)) -
                    span;
            if (random() % 4 == 0) t.c[6] = t.c[0], t.c[7] = t.c[1], t.c[8] = t.c[2];
            // A triangle and the same one wound the other way sum to 0; the same one again, in
            // another turn, is a repeat.
            if (p > 0 && random() % 3 == 0) {
                const triangle& before = seen[random() % seen.size()];
                int turn = static_cast<int>(random() % 3);
                for (int k = 0; k < 9; ++k) t.c[k] = before.c[(k + 3 * turn) % 9];
                if (random() % 2 == 0)
                    for (int k = 0; k < 3; ++k) std::swap(t.c[3 + k], t.c[6 + k]);
            }
            bool repeat = false;
            for (const triangle& before : seen) repeat = repeat || repeats(before, t);
            seen.push_back(t);
            unsigned expected = (is_flat(t) ? flat_plane : 0) | (repeat ? repeated_plane : 0);
            if (!repeat) {
                area a = area_of(t);
                for (int k = 0; k < 3; ++k) sum[k] += a.n[k];
            }
            if (is_small) {
                EXPECT_EQ(add_by_small_way(small.brush, t), expected);
            }
            if (is_middle) {
                EXPECT_EQ(add_by_middle_way(middle.brush, t, 0), expected);
                EXPECT_EQ(add_by_middle_way(scaled.brush, t, -6), expected);
            }
            written_number coordinates[9];
            for (int n = 0; n < 9; ++n) coordinates[n] = written(t.c[n], 30);
            EXPECT_EQ(add_written_plane(as_written.brush, coordinates), expected) << round;
        }
        bool zero = sum[0] == 0 && sum[1] == 0 && sum[2] == 0;
        if (is_small) {
            EXPECT_EQ(area_sum_is_zero(small.brush), zero) << "round " << round;
        }
        if (is_middle) {
            EXPECT_EQ(area_sum_is_zero(middle.brush), zero) << "round " << round;
            EXPECT_EQ(area_sum_is_zero(scaled.brush), zero) << "round " << round;
        }
        EXPECT_EQ(area_sum_is_zero(as_written.brush), zero) << "round " << round;
        EXPECT_EQ(as_written.brush.planes, planes);
        if (span > middle_plane_limit) {
            EXPECT_EQ(as_written.store->planes[0].way, plane_way::wide);
        }
    }
}

written_number number(const char* text) {
    return read_written_number(text);
}

unsigned shape_of(const char* const (&texts)[9]) {
    test_brush b;
    written_number coordinates[9];
    for (int n = 0; n < 9; ++n) coordinates[n] = number(texts[n]);
    return add_written_plane(b.brush, coordinates);
}

bool flat_of(const char* const (&texts)[9]) {
    return (shape_of(texts) & flat_plane) != 0;
}

// The coordinates as written are decimals: 0.1, 0.2 and 0.3 lie on one line, which doubles do not
// find (0.1 + 0.2 is no 0.3 in binary), and a millionth off it does not.
TEST(brush_shape, decimals_are_judged_as_written) {
    EXPECT_TRUE(flat_of({"0.1", "0.2", "0.3", "0.2", "0.4", "0.6", "0.3", "0.6", "0.9"}));
    EXPECT_FALSE(flat_of({"0.1", "0.2", "0.3", "0.2", "0.4", "0.6", "0.3", "0.6", "0.900001"}));
    EXPECT_TRUE(
        flat_of({"-2995.288112", "1", "0", "-2995.288111", "2", "0", "-2995.28811", "3", "0"}));
    // Exponent forms, far beyond 128 bits: a line through 10^100, and a point off it.
    EXPECT_TRUE(flat_of({"0", "0", "0", "1.0E+100", "2.0E+100", "0", "2.0E+100", "4.0E+100", "0"}));
    EXPECT_FALSE(
        flat_of({"0", "0", "0", "1.0E+100", "2.0E+100", "0", "2.0E+100", "4.0E+100", "1.0E-300"}));
    EXPECT_TRUE(flat_of({"1.5E-007", "0", "0", "1.5E-007", "0", "0", "64", "0", "0"}));
}

// A brush's sum is exact too: a triangle and the same one wound the other way sum to 0, with
// decimals and in the exponent form alike; one more triangle decides; the first one again is a
// repeat, which counts once, in any of its turns.
TEST(brush_shape, a_triangle_and_its_reverse_sum_to_zero) {
    const char* forms[][9] = {
        {"0.1", "0.7", "0.3", "1.1", "0.2", "0.35", "0.4", "1.9", "0.05"},
        {"1.0E+100", "3", "0.5", "7", "2.5E-050", "11", "13", "1.234567890123E+012", "0.000001"},
    };
    for (const auto& f : forms) {
        test_brush b;
        written_number one[9], other[9], turned[9];
        for (int n = 0; n < 9; ++n) one[n] = number(f[n]);
        for (int n = 0; n < 9; ++n) other[n] = one[n < 3 ? n : n < 6 ? n + 3 : n - 3];
        for (int n = 0; n < 9; ++n) turned[n] = one[(n + 3) % 9];
        EXPECT_EQ(add_written_plane(b.brush, one), 0u);
        EXPECT_FALSE(area_sum_is_zero(b.brush));
        EXPECT_EQ(add_written_plane(b.brush, other), 0u);
        EXPECT_TRUE(area_sum_is_zero(b.brush));
        EXPECT_EQ(add_written_plane(b.brush, turned), repeated_plane);
        EXPECT_TRUE(area_sum_is_zero(b.brush));
        EXPECT_EQ(b.brush.planes, 3);
        EXPECT_EQ(b.brush.kept, 2);
    }
}

// Planes of different decimal places in one brush: the sums meet in the finest unit, in 192
// bits where they fit and in wide integers where they do not. The area vectors here: a, the
// triangle (0,0,0) (1,0,0) (0,1,0), is (0, 0, 1); the others are it shrunk or turned over.
TEST(brush_shape, units_of_one_brush_meet_exactly) {
    struct row {
        std::vector<std::vector<const char*>> planes;
        bool zero;
    } rows[] = {
        // +1, then -1/4 four times: 0.5 by 0.5, the unit 10^-1.
        // clang-format off
        {{{"0", "0", "0", "1", "0", "0", "0", "1", "0"}, {"0", "0", "0", "0", "0.5", "0", "0.5", "0", "0"}, {"1", "1", "0", "1", "1.5", "0", "1.5", "1", "0"}, {"2", "2", "0", "2", "2.5", "0", "2.5", "2", "0"}, {"3", "3", "0", "3", "3.5", "0", "3.5", "3", "0"}}, true},
        // The same, one of the quarters 0.001 short: -(0.5 * 0.499) in 10^-6.
        {{{"0", "0", "0", "1", "0", "0", "0", "1", "0"}, {"0", "0", "0", "0", "0.5", "0", "0.5", "0", "0"}, {"1", "1", "0", "1", "1.5", "0", "1.5", "1", "0"}, {"2", "2", "0", "2", "2.5", "0", "2.5", "2", "0"}, {"3", "3", "0", "3", "3.499", "0", "3.5", "3", "0"}}, false},
        // A unit finer than 192 bits take beside a large one: 10^12 by 10^-12 is 1.
        {{{"0", "0", "0", "1", "0", "0", "0", "1", "0"}, {"0", "0", "0", "0", "1.0E-012", "0", "1.0E+012", "0", "0"}}, true},
        {{{"0", "0", "0", "1", "0", "0", "0", "1", "0"}, {"0", "0", "0", "0", "1.0E-012", "0", "1.1E+012", "0", "0"}}, false},
        // The middle way's unit taken finer by a plane that comes later, and coarser.
        {{{"0", "0", "0", "0", "0.25", "0", "0.25", "0", "0"}, {"0", "0", "0", "0.5", "0", "0", "0", "0.125", "0"}}, true},
        // clang-format on
    };
    for (const row& r : rows) {
        test_brush b;
        for (const auto& texts : r.planes) {
            written_number coordinates[9];
            for (int n = 0; n < 9; ++n) coordinates[n] = number(texts[static_cast<std::size_t>(n)]);
            add_written_plane(b.brush, coordinates);
        }
        EXPECT_EQ(area_sum_is_zero(b.brush), r.zero) << r.planes.back()[4];
    }
}

// A brush of more planes than it keeps: the planes past the store still count in the area sum,
// in the small sums folded into 192 bits now and then, and repeats are looked for among the
// planes kept only.
TEST(brush_shape, planes_past_the_store_are_summed) {
    test_brush b;
    // Twice as many as are kept, in pairs of a triangle and its reverse: the sum stays 0.
    for (int i = 0; i < 2 * kept_plane_limit + 2; ++i) {
        std::int64_t x = i / 2;
        triangle t = {{x, 0, 0, x + 1, 0, 0, x, 1, 0}};
        if (i % 2 == 1) std::swap(t.c[3], t.c[6]), std::swap(t.c[4], t.c[7]);
        EXPECT_EQ(add_by_small_way(b.brush, t), 0u) << i;
    }
    EXPECT_TRUE(area_sum_is_zero(b.brush));
    EXPECT_EQ(b.brush.kept, kept_plane_limit);
    triangle last = {{0, 0, 0, 1, 0, 0, 0, 1, 0}};
    EXPECT_EQ(add_by_small_way(b.brush, last), 0u); // a repeat, but past the store
    EXPECT_FALSE(area_sum_is_zero(b.brush));
}

TEST(written_coordinates, read_as_the_rule_reads_them) {
    std::mt19937_64 random(21);
    const char* odd[] = {"1.0E+012", "-1.5E-007",  "123456789012",
                         "0.000001", "12345678.5", "1.23456789012346E+015",
                         "0",        "-7",         "99999999"};
    for (int round = 0; round < 20000; ++round) {
        std::string texts[9], text;
        for (int n = 0; n < 9; ++n) {
            switch (random() % 4) {
            case 0:
                texts[n] = std::to_string(static_cast<std::int64_t>(random() % 20001) - 10000);
                break;
            case 1: {
                std::string digits = std::to_string(random() % 100000000);
                texts[n] =
                    (random() % 2 ? "-" : "") + std::to_string(random() % 5000) + "." + digits;
                while (texts[n].back() == '0') texts[n].pop_back();
                if (texts[n].back() == '.') texts[n].pop_back();
                break;
            }
            case 2: texts[n] = odd[random() % std::size(odd)]; break;
            default:
                texts[n] =
                    std::to_string(static_cast<std::int64_t>(random() % 99999999) - 49999999);
            }
            text += (n == 0 ? "" : n % 3 == 0 ? " ) ( " : " ") + texts[n];
        }
        text += " ) sky1 0 0 0 1.000000 1.000000\r\n";
        written_number coordinates[9];
        read_plane_coordinates(text.c_str(), coordinates);
        for (int n = 0; n < 9; ++n) {
            written_number expected = read_written_number(texts[n]);
            ASSERT_EQ(coordinates[n].mantissa, expected.mantissa) << texts[n];
            ASSERT_EQ(coordinates[n].exponent, expected.exponent) << texts[n];
        }
    }
}

// A random field of the shapes the fast paths take: whole numbers, decimals of up to ten
// digits after the point, with and without trailing zeros, and now and then a long one.
std::string random_field(std::mt19937_64& random) {
    std::string sign = random() % 3 == 0 ? "-" : "";
    std::string whole = std::to_string(random() % (random() % 4 == 0 ? 99999999999 : 5000));
    switch (random() % 4) {
    case 0: return sign + whole;
    case 1: return sign + whole + "." + std::to_string(random() % 1000000);
    case 2: return sign + whole + "." + std::string(random() % 3, '0') + "50";
    default: return sign + "0." + std::to_string(random() % 10000000000);
    }
}

// A field of count fraction digits, as an exporter writes every coordinate of a file.
std::string field_of_fraction_count(std::mt19937_64& random, int count) {
    std::string sign = random() % 3 == 0 ? "-" : "";
    std::string whole = std::to_string(random() % (random() % 4 == 0 ? 99999999 : 5000));
    std::string fraction = std::to_string(random() % 100000000);
    fraction = std::string(8, '0') + fraction;
    return sign + whole + "." + fraction.substr(fraction.size() - static_cast<std::size_t>(count));
}

// The digits a fast path leaves for a line, or none when it takes no such line or they are
// not usable.
bool digits_of_line(const std::string& line, bool even, bool keep, std::string& text,
                    coordinate_digits& digits) {
    std::vector<char> storage(line.size() + line_slack, ' ');
    std::copy(line.begin(), line.end(), storage.begin());
    std::string_view padded(storage.data(), line.size());
    std::vector<char> out(1024, '?');
    char* end = whole_number_plane_text(padded, out.data(), even, digits);
    if (!end) end = fixed_point_plane_text(padded, out.data(), even, keep, digits);
    if (!end || !digits.usable) return false;
    text.assign(out.data(), end);
    return true;
}

// The digits the fast paths leave give the values of the text they write, as
// read_plane_coordinates reads it, over their common unit; when they are not usable, the text is
// read instead. Every third line kept has one count of fraction digits in all its fields, the
// shape of most exported files, which takes a way of its own.
TEST(coordinate_digits, give_the_values_of_the_text_written) {
    std::mt19937_64 random(23);
    int usable = 0, unusable = 0, one_count = 0;
    for (int round = 0; round < 30000; ++round) {
        bool even = round % 3 == 1, keep = round % 3 == 2;
        int shared = keep && round % 9 == 8 ? 1 + static_cast<int>(random() % 8) : 0;
        std::string line;
        for (int n = 0; n < 9; ++n)
            line += (n ? " " : "") +
                    (shared ? field_of_fraction_count(random, shared) : random_field(random));
        coordinate_digits digits;
        std::string text;
        if (!digits_of_line(line, even, keep, text, digits)) continue;
        if (shared) {
            ASSERT_EQ(digits.fraction_digits, shared) << line;
            ++one_count;
        }
        text += " ) sky1";
        std::int64_t values[10];
        int exponent = 0;
        written_number coordinates[9];
        read_plane_coordinates(text.c_str(), coordinates);
        // The unit kept_plane asks for: the finest the written coordinates need.
        int finest = 0;
        std::int64_t largest = 0;
        for (const written_number& n : coordinates)
            if (n.mantissa != 0) finest = std::min(finest, n.exponent);
        digit_values kind = coordinate_values_of(digits, values, exponent);
        if (kind == digit_values::unusable) {
            // Only where a value over the unit of the fields' most fraction digits is too large.
            int field_digits = std::max(digits.fraction_digits, 0);
            for (int n = 0; n < 9 && digits.fraction_digits < 0; ++n)
                field_digits = std::max(field_digits, digits.fraction_counts[n]);
            bool too_large = false;
            for (const written_number& n : coordinates) {
                __int128 v = n.mantissa < 0 ? -n.mantissa : n.mantissa;
                for (int k = n.exponent + field_digits; k > 0; --k) v *= 10;
                too_large = too_large || v >= middle_plane_limit;
            }
            EXPECT_TRUE(too_large) << text;
            ++unusable;
            continue;
        }
        ++usable;
        ASSERT_EQ(exponent, finest) << text;
        for (int n = 0; n < 9; ++n) {
            std::int64_t expected = coordinates[n].mantissa;
            for (int k = exponent; k < coordinates[n].exponent; ++k) expected *= 10;
            ASSERT_EQ(values[n], expected) << n << " in " << text << " of " << line;
            largest = std::max(largest, expected < 0 ? -expected : expected);
        }
        EXPECT_EQ(kind == digit_values::small, exponent == 0 && largest < small_plane_limit)
            << text;
    }
    EXPECT_GT(unusable, 0);
    EXPECT_GT(usable, 2000);
    EXPECT_GT(one_count, 1000);
}

// A line of field and eight fields others, and its values as a fast path's digits give them
// over the unit of 10^exponent, the exponent the caller starts from.
struct line_values {
    std::string line;
    bool taken; // a fast path took the line
    digit_values kind;
    std::int64_t values[10];
    int exponent;
};
line_values values_of_line(const char* field, const char* others, int exponent) {
    line_values v{field, false, digit_values::unusable, {}, exponent};
    for (int n = 1; n < 9; ++n) v.line += std::string(" ") + others;
    coordinate_digits digits;
    std::string text;
    v.taken = digits_of_line(v.line, false, true, text, digits);
    if (v.taken) v.kind = coordinate_values_of(digits, v.values, v.exponent);
    return v;
}

// The values over one unit fit while they stay below 2^40 = 1,099,511,627,776 of it: five
// decimals put the border between 10995116.27775 and 10995116.27776, negative or not; mixed
// counts of decimals have the same border over the finest unit. And the unit is the finest the
// written coordinates need: fractions that all end in 0 are written shorter, and are refused.
TEST(coordinate_digits, fit_below_two_to_the_forty) {
    struct row {
        const char* field;
        const char* others; // the eighth other fields
        bool fits;
    } rows[] = {
        {"10995116.27775", "1.00000", true},  {"10995116.27776", "1.00000", false},
        {"-10995116.27775", "1.00000", true}, {"-10995116.27776", "1.00000", false},
        {"10995116.27775", "1.5", true},      {"10995116.27776", "1.5", false},
        {"99999999.9999", "0.0001", true},
    };
    for (const row& r : rows) {
        line_values v = values_of_line(r.field, r.others, 0);
        ASSERT_TRUE(v.taken) << v.line;
        EXPECT_EQ(v.kind != digit_values::unusable, r.fits) << v.line;
        if (r.fits) {
            std::int64_t expected = read_written_number(r.field).mantissa;
            for (int k = read_written_number(r.field).exponent; k > v.exponent; --k) expected *= 10;
            EXPECT_EQ(v.values[0], expected) << v.line;
        }
    }
}

// The unit of the values is the one the written form needs, whatever zeros end the fields: a
// file written with a fixed count of decimals gives the same planes as one written without them.
TEST(coordinate_digits, take_the_unit_of_the_written_form) {
    struct row {
        const char* field;
        const char* others; // the eight other fields
        int exponent;
        std::int64_t first; // the first value
        digit_values kind;
    } rows[] = {
        {"1.50", "2.50", -1, 15, digit_values::middle},
        {"1.50", "2.25", -2, 150, digit_values::middle},
        {"64.000000", "-8.000000", 0, 64, digit_values::small},
        {"-0.000", "0.10", -1, 0, digit_values::middle},
        {"0.125", "0.000", -3, 125, digit_values::middle},
        {"1.5", "2.000000", -1, 15, digit_values::middle},
        {"524288.000", "1.000", 0, 524288, digit_values::middle}, // 2^19
        {"524287.000", "1.000", 0, 524287, digit_values::small},
    };
    for (const row& r : rows) {
        line_values v = values_of_line(r.field, r.others, 1);
        ASSERT_TRUE(v.taken) << v.line;
        EXPECT_EQ(v.kind, r.kind) << v.line;
        EXPECT_EQ(v.exponent, r.exponent) << v.line;
        EXPECT_EQ(v.values[0], r.first) << v.line;
    }
}

TEST(wide_integer, agrees_with_128_bits) {
    std::mt19937_64 random(22);
    for (int round = 0; round < 20000; ++round) {
        auto a = static_cast<__int128>(static_cast<std::int64_t>(random()) >> (random() % 64));
        auto b = static_cast<__int128>(static_cast<std::int64_t>(random()) >> (random() % 64));
        wide_integer x = wide_from(a), y = wide_from(b);
        EXPECT_EQ(wide_sign(wide_sum(x, y)), sign(a + b));
        EXPECT_EQ(wide_sign(wide_difference(x, y)), sign(a - b));
        EXPECT_EQ(wide_sign(wide_product(x, y)), sign(a * b));
        // a * b - a * b is 0, however it is carried.
        wide_integer p = wide_product(x, y);
        EXPECT_EQ(wide_sign(wide_difference(p, wide_from(a * b))), 0);
        int k = static_cast<int>(random() % 20);
        __int128 power = 1;
        for (int i = 0; i < k; ++i) power *= 10;
        EXPECT_EQ(wide_sign(wide_difference(wide_times_power_of_ten(x, k),
                                            wide_product(x, wide_from(power)))),
                  0);
    }
}

} // namespace
