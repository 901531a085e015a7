// The shape of the planes, judged exactly: flat triangles and the winding of a brush by each of
// the three ways (64 bits, 128 bits, wide integers) against sums made here in 128 bits; decimals
// and exponents as written, where doubles would round; the coordinates read from a plane's text;
// and the wide integers against 128-bit arithmetic.
#include "digits_value.hpp"
#include "fixed_point_plane.hpp"
#include "padded_line.hpp"
#include "plane_geometry.hpp"
#include "whole_number_plane.hpp"
#include "wide_integer.hpp"
#include "written_coordinates.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct triangle {
    std::int64_t c[9];
};

// p1 . (p2 x p3) and the edge product's zero test, in 128 bits: the oracle for small coordinates.
__int128 triple_product(const triangle& t) {
    const std::int64_t* c = t.c;
    __int128 x = static_cast<__int128>(c[4]) * c[8] - static_cast<__int128>(c[5]) * c[7];
    __int128 y = static_cast<__int128>(c[5]) * c[6] - static_cast<__int128>(c[3]) * c[8];
    __int128 z = static_cast<__int128>(c[3]) * c[7] - static_cast<__int128>(c[4]) * c[6];
    return c[0] * x + c[1] * y + c[2] * z;
}

bool is_flat(const triangle& t) {
    const std::int64_t* c = t.c;
    __int128 ax = c[3] - c[0], ay = c[4] - c[1], az = c[5] - c[2];
    __int128 bx = c[6] - c[0], by = c[7] - c[1], bz = c[8] - c[2];
    return ay * bz - az * by == 0 && az * bx - ax * bz == 0 && ax * by - ay * bx == 0;
}

int sign(__int128 v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Random brushes of small coordinates, many of them flat or summing to 0: each way of adding a
// plane gives the oracle's flatness and the oracle's sign of the sum. The wide way is reached by
// writing some coordinates with eighteen decimals, the same values.
TEST(plane_geometry, every_way_agrees_with_the_oracle) {
    std::mt19937_64 random(20);
    for (int round = 0; round < 3000; ++round) {
        std::int64_t span = round % 3 == 0 ? 3 : round % 3 == 1 ? 9 : (std::int64_t{1} << 29);
        brush_shape in_64{}, in_128{}, written{};
        __int128 sum = 0;
        int planes = 1 + static_cast<int>(random() % 6);
        for (int p = 0; p < planes; ++p) {
            triangle t;
            for (std::int64_t& v : t.c)
                v = static_cast<std::int64_t>(random() % (2 * span + 1)) - span;
            if (random() % 4 == 0) t.c[6] = t.c[0], t.c[7] = t.c[1], t.c[8] = t.c[2];
            sum += triple_product(t);
            bool flat = is_flat(t);
            EXPECT_EQ(add_plane_64(in_64, t.c), flat);
            EXPECT_EQ(add_plane_128(in_128, t.c, 0), flat);
            written_number coordinates[9];
            for (int n = 0; n < 9; ++n) {
                bool wide = span <= 9 && (n + p) % 2 == 0;
                coordinates[n] = wide ? written_number{t.c[n] * 1000000000000000000, -18}
                                      : written_number{t.c[n], 0};
            }
            EXPECT_EQ(add_written_plane(written, coordinates), flat);
        }
        EXPECT_EQ(winding_sign(in_64), sign(sum));
        EXPECT_EQ(winding_sign(in_128), sign(sum));
        EXPECT_EQ(winding_sign(written), sign(sum)) << "round " << round;
        EXPECT_EQ(in_64.planes, planes);
        EXPECT_EQ(written.planes, planes);
    }
}

written_number number(const char* text) {
    return read_written_number(text);
}

bool flat_of(const char* const (&texts)[9]) {
    brush_shape brush{};
    written_number coordinates[9];
    for (int n = 0; n < 9; ++n) coordinates[n] = number(texts[n]);
    return add_written_plane(brush, coordinates);
}

// The coordinates as written are decimals: 0.1, 0.2 and 0.3 lie on one line, which doubles do not
// find (0.1 + 0.2 is no 0.3 in binary), and a millionth off it does not.
TEST(plane_geometry, decimals_are_judged_as_written) {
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

// A brush's sum is exact too: a triangle and the same one wound the other way sum to 0, which
// is no inward brush, with decimals and in the exponent form alike; one more triangle decides.
TEST(plane_geometry, a_sum_of_zero_is_no_winding) {
    const char* forms[][9] = {
        {"0.1", "0.7", "0.3", "1.1", "0.2", "0.35", "0.4", "1.9", "0.05"},
        {"1.0E+100", "3", "0.5", "7", "2.5E-050", "11", "13", "1.234567890123E+012", "0.000001"},
    };
    for (const auto& f : forms) {
        brush_shape brush{};
        written_number one[9], other[9];
        for (int n = 0; n < 9; ++n) one[n] = number(f[n]);
        for (int n = 0; n < 9; ++n) other[n] = one[n < 3 ? n : n < 6 ? n + 3 : n - 3];
        add_written_plane(brush, one);
        int first = winding_sign(brush);
        EXPECT_NE(first, 0);
        add_written_plane(brush, other);
        EXPECT_EQ(winding_sign(brush), 0);
        add_written_plane(brush, one);
        EXPECT_EQ(winding_sign(brush), first);
    }
}

// Planes of different decimal places in one brush: the sum is kept in the finest unit.
TEST(plane_geometry, units_of_one_brush_meet_exactly) {
    brush_shape brush{};
    const char* a[9] = {"1", "0", "0", "0", "1", "0", "0", "0", "1"};        // +1
    const char* b[9] = {"0.5", "0", "0", "0", "0", "2", "0", "1", "0"};      // -1
    const char* c[9] = {"0.001", "0", "0", "0", "1000", "0", "0", "0", "1"}; // +1
    const char* d[9] = {"0", "0", "1", "0", "1", "0", "0.001", "0", "0"};    // -0.001
    for (const auto* t : {&a, &b, &c, &d}) {
        written_number coordinates[9];
        for (int n = 0; n < 9; ++n) coordinates[n] = number((*t)[n]);
        add_written_plane(brush, coordinates);
    }
    EXPECT_EQ(winding_sign(brush), 1); // 1 - 1 + 1 - 0.001
    written_number minus[9];
    const char* e[9] = {"0", "0", "0.999", "0", "1", "0", "1", "0", "0"}; // -0.999
    for (int n = 0; n < 9; ++n) minus[n] = number(e[n]);
    add_written_plane(brush, minus);
    EXPECT_EQ(winding_sign(brush), 0);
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

// A random field of the shapes the fast stages take: whole numbers, decimals of up to ten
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

// The digits a fast stage leaves for a line, or none when it takes no such line or they are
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

// The digits the fast stages leave give the values of the text they write, as
// read_plane_coordinates reads it, over their common unit; when they are not usable, the text is
// read instead. Every third line kept has one count of fraction digits in all its fields, the
// shape of most exported files, which takes a way of its own.
TEST(coordinate_digits, give_the_values_of_the_text_written) {
    std::mt19937_64 random(23);
    int usable = 0, one_count = 0;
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
        if (!coordinate_values_of(digits, values, exponent)) continue;
        ++usable;
        written_number coordinates[9];
        read_plane_coordinates(text.c_str(), coordinates);
        for (int n = 0; n < 9; ++n) {
            std::int64_t expected = coordinates[n].mantissa;
            for (int k = exponent; k < coordinates[n].exponent; ++k) expected *= 10;
            ASSERT_GE(coordinates[n].exponent, exponent) << text;
            ASSERT_EQ(values[n], expected) << n << " in " << text << " of " << line;
        }
    }
    EXPECT_GT(usable, 2000);
    EXPECT_GT(one_count, 1000);
}

// The values over one unit fit while they stay below 2^40 = 1,099,511,627,776 of it: five
// decimals put the border between 10995116.27775 and 10995116.27776, negative or not; mixed
// counts of decimals have the same border over the finest unit.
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
        std::string line = r.field;
        for (int n = 1; n < 9; ++n) line += std::string(" ") + r.others;
        coordinate_digits digits;
        std::string text;
        ASSERT_TRUE(digits_of_line(line, false, true, text, digits)) << line;
        std::int64_t values[10];
        int exponent = 0;
        EXPECT_EQ(coordinate_values_of(digits, values, exponent), r.fits) << line;
        if (r.fits) {
            std::int64_t expected = read_written_number(r.field).mantissa;
            for (int k = read_written_number(r.field).exponent; k > exponent; --k) expected *= 10;
            EXPECT_EQ(values[0], expected) << line;
        }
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
