// The wide_real operations under the conversions: times_ten against exact powers of ten and
// exact products, divide_53 against double division and hand-made ties, to_real against the C
// library's reading of hexadecimal texts, and its overflow stop.
#include "number_text.hpp"
#include "number_wide.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t top = std::uint64_t{1} << 63;
constexpr wide_real one{false, top, 0};

std::uint64_t bits_of(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

void expect_wide(wide_real got, wide_real expected) {
    EXPECT_EQ(got.negative, expected.negative);
    EXPECT_EQ(got.significand, expected.significand)
        << std::hex << got.significand << " != " << expected.significand;
    EXPECT_EQ(got.exponent, expected.exponent);
}

// 5^n as a little-endian vector of 32-bit words.
std::vector<std::uint32_t> power_of_five(int n) {
    std::vector<std::uint32_t> words{1};
    for (int i = 0; i < n; ++i) {
        std::uint64_t carry = 0;
        for (auto& word : words) {
            std::uint64_t product = std::uint64_t{word} * 5 + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) words.push_back(static_cast<std::uint32_t>(carry));
    }
    return words;
}

struct top_bits {
    std::uint64_t significand; // the top 64 bits, truncated
    int bit_length;
    bool exact; // no bit below the top 64 is set
};

top_bits top_64(const std::vector<std::uint32_t>& words) {
    int length = static_cast<int>(words.size()) * 32 - std::countl_zero(words.back());
    top_bits result{0, length, true};
    for (int bit = length - 1, taken = 0; bit >= 0; --bit, ++taken) {
        bool set = (words[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1;
        if (taken < 64)
            result.significand = result.significand << 1 | (set ? 1 : 0);
        else if (set)
            result.exact = false;
    }
    if (length < 64) result.significand <<= 64 - length;
    return result;
}

TEST(times_ten, powers_of_ten_exact_up_to_27_then_a_little_below) {
    wide_real w = one;
    for (int n = 1; n <= 400; ++n) {
        w = times_ten(w);
        // 10^n = 5^n * 2^n: the significand is that of 5^n, the exponent grows by n.
        top_bits exact = top_64(power_of_five(n));
        ASSERT_EQ(w.exponent, n + exact.bit_length - 1) << n;
        if (n <= 27) {
            EXPECT_TRUE(exact.exact) << n;
            EXPECT_EQ(w.significand, exact.significand) << "10^" << n;
        } else {
            // 5^n is odd and longer than 64 bits, so the exact value is never reached; each
            // step loses less than two units of the last place.
            EXPECT_FALSE(exact.exact) << n;
            EXPECT_LE(w.significand, exact.significand) << "10^" << n;
            EXPECT_LE(exact.significand - w.significand, std::uint64_t(2 * n)) << "10^" << n;
        }
    }
    EXPECT_NE(w.significand, top_64(power_of_five(400)).significand);
}

TEST(times_ten, is_ten_times_truncated_to_64_bits) {
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t s = random() | top;
        if (i == 0) s = ~std::uint64_t{0};
        if (i == 1) s = top;
        int k = static_cast<int>(random() % 4000) - 2000;
        u128 product = u128{s} * 10;
        int length = 128 - std::countl_zero(static_cast<std::uint64_t>(product >> 64));
        int drop = length - 64;
        wide_real expected{true, static_cast<std::uint64_t>(product >> drop), k + drop};
        expect_wide(times_ten({true, s, k}), expected);
        if (HasFailure()) break;
    }
    expect_wide(times_ten({true, 0, 0}), {true, 0, 0});
    expect_wide(times_ten({false, top, 0}), {false, std::uint64_t{10} << 60, 3});
}

TEST(divide_53, agrees_with_double_division) {
    // Division of doubles is rounded to 53 bits, ties to even: the same as divide_53 while
    // the quotient stays in the normal range.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(1.0, 2.0);
    std::uniform_int_distribution<int> power(-500, 500);
    for (int i = 0; i < 200000; ++i) {
        double a = std::ldexp(unit(random), power(random));
        double b = std::ldexp(unit(random), power(random));
        if (i % 3 == 0) b = std::ldexp(1.0 + static_cast<double>(random() % 64), power(random));
        if (random() & 1) a = -a;
        expect_wide(divide_53(wide_of_real(a), wide_of_real(b)), wide_of_real(a / b));
        if (HasFailure()) {
            ADD_FAILURE() << std::hexfloat << a << " / " << b;
            break;
        }
    }
}

TEST(divide_53, ties_to_even_and_the_sticky_remainder) {
    const wide_real three{false, std::uint64_t{3} << 62, 1};
    // (2^53 + 1) * 3 / 3: 2^53 + 1 needs 54 bits, a tie between 2^53 and 2^53 + 2.
    std::uint64_t low_tie = ((std::uint64_t{1} << 53) + 1) * 3;
    expect_wide(divide_53({false, low_tie << 9, 54}, three), {false, top, 53});
    std::uint64_t high_tie = ((std::uint64_t{1} << 53) + 3) * 3;
    expect_wide(divide_53({false, high_tie << 9, 54}, three),
                {false, ((std::uint64_t{1} << 52) + 2) << 11, 53});
    // A remainder just above the tie rounds up.
    expect_wide(divide_53({false, (low_tie << 9) + 1, 54}, three),
                {false, ((std::uint64_t{1} << 52) + 1) << 11, 53});
    // Bits below the 53 of a 64-bit dividend, divided by one.
    expect_wide(divide_53({false, top + (1 << 10), 5}, one), {false, top, 5});
    expect_wide(divide_53({false, top + (3 << 10), 5}, one), {false, top + (1 << 12), 5});
    expect_wide(divide_53({false, top + (1 << 10) + 1, 5}, one), {false, top + (1 << 11), 5});
    // All ones round up to the next power of two.
    expect_wide(divide_53({false, ~std::uint64_t{0}, 5}, one), {false, top, 6});
}

TEST(divide_53, signs_zero_and_the_wide_range) {
    expect_wide(divide_53(one, {false, std::uint64_t{10} << 60, 3}), wide_of_real(0.1));
    expect_wide(divide_53({true, top, 0}, {false, std::uint64_t{3} << 62, 1}),
                wide_of_real(-1.0 / 3));
    expect_wide(divide_53({true, top, 0}, {true, std::uint64_t{3} << 62, 1}),
                wide_of_real(1.0 / 3));
    expect_wide(divide_53({false, 0, 0}, one), {false, 0, 0});
    expect_wide(divide_53({true, 0, 0}, one), {true, 0, 0});
    expect_wide(divide_53(one, {false, 0, 0}), {false, 0, 0});
    // Below the smallest normal double the quotient still keeps 53 bits.
    wide_real third = wide_of_real(1.0 / 3);
    expect_wide(divide_53({false, top, -1070}, {false, std::uint64_t{3} << 62, 1}),
                {false, third.significand, -1072});
    expect_wide(divide_53(one, {false, top, 1100}), {false, top, -1100});
}

// The double nearest to a wide_real, read by the C library from a hexadecimal text.
double library_real(wide_real w) {
    char text[64];
    std::snprintf(text, sizeof text, "%s0x%016" PRIx64 "p%d", w.negative ? "-" : "", w.significand,
                  w.exponent - 63);
    return std::strtod(text, nullptr);
}

TEST(to_real, agrees_with_the_library_in_the_normal_range) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t s = random() | top;
        // Low bits near a tie are the interesting ones: sometimes keep only a few.
        if (i % 4 == 1) s &= ~std::uint64_t{0} << (random() % 64);
        if (i % 4 == 2) s = (s & ~std::uint64_t{0x7FF}) | 0x400;
        int k = static_cast<int>(random() % 2045) - 1022; // -1022 to 1022: no overflow
        wide_real w{(random() & 1) != 0, s, k};
        double expected = library_real(w);
        ASSERT_EQ(bits_of(to_real(w)), bits_of(expected)) << std::hexfloat << expected;
    }
}

TEST(to_real, agrees_with_the_hardware_below_the_normal_range) {
    // The C library here (glibc 2.36) misrounds some subnormals, from hexadecimal and decimal
    // texts alike. The wider long double holds every wide_real of this range exactly, and its
    // one conversion to double is rounded by the floating-point unit.
    if (std::numeric_limits<long double>::digits < 64 ||
        std::numeric_limits<long double>::min_exponent > -1200)
        GTEST_SKIP() << "long double is not wide enough to serve as the oracle";
    std::mt19937_64 random(13);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t s = random() | top;
        if (i % 4 == 1) s &= ~std::uint64_t{0} << (random() % 64);
        if (i % 4 == 2) s = (s & ~std::uint64_t{0xFFF}) | 0x800;
        int k = -1023 - static_cast<int>(random() % 60);
        if (i % 8 == 3) k = -1070 - static_cast<int>(random() % 10); // around half the least
        auto expected = static_cast<double>(std::ldexp(static_cast<long double>(s), k - 63));
        ASSERT_EQ(bits_of(to_real({false, s, k})), bits_of(expected))
            << std::hexfloat << expected << " from " << std::hex << s << " k " << std::dec << k;
        ASSERT_EQ(bits_of(to_real({true, s, k})), bits_of(-expected));
    }
}

TEST(to_real, ties_subnormals_and_the_normal_border) {
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double least_normal = std::numeric_limits<double>::min();
    const struct {
        wide_real w;
        double expected;
    } rows[] = {
        // clang-format off
        {{false, top + (1 << 10), 0}, 1.0},               // tie: down to even
        {{false, top + (3 << 10), 0}, 1.0 + 0x1p-51},     // tie: up to even
        {{false, top + (1 << 10) + 1, 0}, 1.0 + 0x1p-52}, // above the tie
        {{true, top + (1 << 10) - 1, 0}, -1.0},           // below the tie
        {{false, 0, 0}, 0.0},
        {{true, 0, 0}, -0.0},
        {{false, top, -1074}, smallest},                        // the smallest subnormal
        {{false, top, -1075}, 0.0},                             // half of it: tie to zero
        {{true, top, -1075}, -0.0},                             // with the sign
        {{false, top + 1, -1075}, smallest},                    // just above half
        {{false, std::uint64_t{3} << 62, -1074}, 2 * smallest}, // 1.5 units: to 2
        {{false, std::uint64_t{5} << 61, -1073}, 2 * smallest}, // 2.5 units: to 2
        {{false, std::uint64_t{7} << 61, -1073}, 4 * smallest}, // 3.5 units: to 4
        {{false, top, -1200}, 0.0},
        {{true, top, std::numeric_limits<int>::min() / 2}, -0.0},
        {{false, ((std::uint64_t{1} << 52) - 1) << 12, -1023}, least_normal - smallest},
        {{false, ((std::uint64_t{1} << 53) - 1) << 11, -1023}, least_normal}, // tie up
        {{false, ~std::uint64_t{0}, -1023}, least_normal},
        {{false, top, -1022}, least_normal},
        {{false, ((std::uint64_t{1} << 53) - 1) << 11, 1023}, std::numeric_limits<double>::max()},
        {{false, (((std::uint64_t{1} << 53) - 1) << 11) + (1 << 10) - 1, 1023}, std::numeric_limits<double>::max()},
        // clang-format on
    };
    for (const auto& row : rows)
        EXPECT_EQ(bits_of(to_real(row.w)), bits_of(row.expected)) << std::hexfloat << row.expected;
}

TEST(to_real, overflow_stops_with_error_2) {
    EXPECT_EXIT(to_real({false, top, 1024}), testing::ExitedWithCode(2),
                "VORTALINE Runtime Error  002");
    EXPECT_EXIT(to_real({true, top, 1024}), testing::ExitedWithCode(2),
                "VORTALINE Runtime Error  002");
    // The largest significand with a tie rounds to even, which is up, to 2^1024.
    EXPECT_EXIT(to_real({false, (((std::uint64_t{1} << 53) - 1) << 11) + (1 << 10), 1023}),
                testing::ExitedWithCode(2), "VORTALINE Runtime Error  002");
    EXPECT_EXIT(to_real({false, top, std::numeric_limits<int>::max()}), testing::ExitedWithCode(2),
                "VORTALINE Runtime Error  002");
}

TEST(wide_of_real, exact_for_every_kind_of_double) {
    expect_wide(wide_of_real(1.0), one);
    expect_wide(wide_of_real(10.0), {false, std::uint64_t{10} << 60, 3});
    expect_wide(wide_of_real(-0.75), {true, std::uint64_t{3} << 62, -1});
    expect_wide(wide_of_real(0.0), {false, 0, 0});
    expect_wide(wide_of_real(-0.0), {true, 0, 0});
    expect_wide(wide_of_real(std::numeric_limits<double>::denorm_min()), {false, top, -1074});
    expect_wide(wide_of_real(std::numeric_limits<double>::min()), {false, top, -1022});
    expect_wide(wide_of_real(3 * std::numeric_limits<double>::denorm_min()),
                {false, std::uint64_t{3} << 62, -1073});
    expect_wide(wide_of_real(std::numeric_limits<double>::infinity()), {false, top, 1024});
    std::mt19937_64 random(3);
    for (int i = 0; i < 200000; ++i) {
        double v = std::bit_cast<double>(random());
        if (i % 2 == 0) v = std::bit_cast<double>(random() >> 12); // subnormals
        if (!std::isfinite(v)) continue;
        wide_real w = wide_of_real(v);
        ASSERT_TRUE(v == 0 || (w.significand & top) != 0);
        ASSERT_EQ(bits_of(to_real(w)), bits_of(v)) << std::hexfloat << v;
        ASSERT_EQ(bits_of(library_real(w)), bits_of(v)) << std::hexfloat << v;
    }
}

} // namespace
