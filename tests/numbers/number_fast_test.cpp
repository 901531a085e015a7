// The fast paths of the number conversions against the rule: on seeded random inputs of the
// kinds the fast paths take, on inputs near their borders, and on inputs they must turn away.
//
// NUMBER_FAST_COUNT sets how many random inputs each test draws (default 200000, sized for the
// sanitizer build); an optimised build can run millions in a few seconds:
//   cmake -S . -B build/fast -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWITH_TESTS=ON
//   cmake --build build/fast && NUMBER_FAST_COUNT=20000000 build/fast/number_fast_test
#include "number_digits.hpp"
#include "number_fast.hpp"
#include "number_rule.hpp"
#include "number_scan.hpp"
#include "number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

long random_count() {
    const char* text = std::getenv("NUMBER_FAST_COUNT");
    long count = text ? std::atol(text) : 0;
    return count > 0 ? count : 200000;
}

std::uint64_t bits_of(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

bool same_scan(const number_scan& a, const number_scan& b) {
    return a.length == b.length && a.decimal == b.decimal && a.integer_value == b.integer_value &&
           a.negative == b.negative && a.mantissa == b.mantissa && a.exponent == b.exponent;
}

std::string digits(std::mt19937_64& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
}

// A number as files write them: a sign now and then, 1 to 20 digits with a point somewhere or
// none, and after it the end or one of the bytes that decide where a number ends.
std::string number_like_text(std::mt19937_64& random) {
    static const char* const after[] = {"",  " ", " 1", ".", ".5", "E", "e3", "D-2", "d",
                                        "x", ",", "\t", "0", "$",  "+", "-",  "E+",  "e-7x"};
    std::string text(random() % 8 == 0 ? random() % 3 : 0, ' ');
    switch (random() % 4) {
    case 0: text += '-'; break;
    case 1:
        if (random() % 4 == 0) text += '+';
        break;
    default: break;
    }
    int count = static_cast<int>(random() % 21);
    std::string body = digits(random, count);
    if (random() % 4 != 0) body.insert(random() % (body.size() + 1), ".");
    text += body;
    text += after[random() % (sizeof after / sizeof after[0])];
    return text;
}

TEST(scan_number_fast, agrees_with_the_rule_on_number_like_texts) {
    std::mt19937_64 random(1001);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        std::string text = number_like_text(random);
        number_scan by_rule = scan_number_by_rule(text);
        ASSERT_TRUE(same_scan(scan_number(text), by_rule)) << "text " << text;
        number_scan fast = scan_number_fast(text);
        if (fast.length == 0) continue;
        ++taken;
        ASSERT_TRUE(same_scan(fast, by_rule)) << "text " << text;
    }
    EXPECT_GT(taken, count / 4); // the fast path was reached, not only the rule
}

TEST(scan_number_fast, every_byte_after_every_run_of_digits) {
    // Every byte value must end a run of digits exactly where the rule's scan ends it.
    std::mt19937_64 random(1009);
    for (int b = 0; b < 256; ++b) {
        for (int run = 0; run <= 19; ++run) {
            for (const char* before : {"", "-", "12.", "+.", "1234567."}) {
                std::string text = before + digits(random, run);
                text += static_cast<char>(b);
                text += digits(random, static_cast<int>(random() % 12));
                ASSERT_TRUE(same_scan(scan_number(text), scan_number_by_rule(text)))
                    << "byte " << b << " after " << run << " digits in [" << text << "]";
            }
        }
    }
}

TEST(scan_number_fast, borders_of_its_shape) {
    // text, whether the fast path takes it (the rule decides the result either way)
    struct row {
        const char* text;
        bool taken;
    };
    const row rows[] = {
        {"123456789012345678", true},   // 18 digits, all in the mantissa
        {"1234567890123456789", false}, // 19: left to the rule
        {"12345678901234567.8", true},
        {"-.123456789012345678", true},
        {".1234567890123456789", false},
        {"000000000000000001.5", false},
        {"5.", true},
        {".", false},
        {"-", false},
        {"+", false},
        {"", false},
        {"   ", false},
        {"1.5.3", true},
        {"-0", true},
        {"+3", true},
        {"12abc", true},
        {"1E", false},
        {"1e5", false},
        {"1D2", false},
        {"1d", false},
        {"$FF", false},
        {"&H1F", false},
        {"%101", false},
        {"- 5", false},
        {"\t5", false},
        {"  -7.5 ", true},
    };
    for (const row& r : rows) {
        number_scan fast = scan_number_fast(r.text);
        EXPECT_EQ(fast.length != 0, r.taken) << "text " << r.text;
        if (r.taken) {
            EXPECT_TRUE(same_scan(fast, scan_number_by_rule(r.text))) << r.text;
        }
        EXPECT_TRUE(same_scan(scan_number(r.text), scan_number_by_rule(r.text))) << r.text;
    }
}

TEST(numeric_length_fast, agrees_with_the_rule_on_number_like_texts) {
    std::mt19937_64 random(1011);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        std::string text = number_like_text(random);
        std::size_t by_rule = scan_number_by_rule(text).length;
        ASSERT_EQ(static_cast<std::size_t>(numeric_length(text)), by_rule) << "text " << text;
        std::size_t fast = numeric_length_fast(text);
        if (fast == 0) continue;
        ++taken;
        ASSERT_EQ(fast, by_rule) << "text " << text;
    }
    EXPECT_GT(taken, count / 4);
}

TEST(numeric_length_fast, every_byte_after_every_run_of_digits_and_its_borders) {
    std::mt19937_64 random(1013);
    for (int b = 0; b < 256; ++b) {
        for (int run = 0; run <= 24; ++run) {
            for (const char* before : {"", "-", "+", " ", "12.", "+.", ".", "1234567."}) {
                std::string text = before + digits(random, run);
                text += static_cast<char>(b);
                text += digits(random, static_cast<int>(random() % 12));
                std::size_t by_rule = scan_number_by_rule(text).length;
                ASSERT_EQ(static_cast<std::size_t>(numeric_length(text)), by_rule)
                    << "byte " << b << " after " << run << " digits in [" << text << "]";
                std::size_t fast = numeric_length_fast(text);
                if (fast != 0) {
                    ASSERT_EQ(fast, by_rule) << text;
                }
            }
        }
    }
    // Taken: the common shapes, also past the mantissa's 19 digits. Left: whatever an exponent
    // part, a prefix or the lack of a digit may decide.
    for (const char* text : {"12", "  -7.5 ", "5.", "-.5", "1.5.3", "12abc", "-0",
                             "123456789012345678901234", "1.23456789012345678999"})
        EXPECT_NE(numeric_length_fast(text), 0u) << text;
    for (const char* text : {"", "   ", ".", "-", "-.", "+", "1E", "1e1001", "1D2", "$FF", "&H1F",
                             "%101", "- 5", "\t5"})
        EXPECT_EQ(numeric_length_fast(text), 0u) << text;
}

// Compares the fast path, where it applies, and decimal_value with the rule; true when the fast
// path took the value.
bool check_decimal(std::uint64_t m, int e) {
    double by_rule = decimal_value_by_rule(false, m, e);
    std::optional<double> fast = decimal_value_fast(m, e);
    EXPECT_EQ(bits_of(decimal_value(false, m, e)), bits_of(by_rule)) << m << "E" << e;
    EXPECT_EQ(bits_of(decimal_value(true, m, e)), bits_of(-by_rule)) << "-" << m << "E" << e;
    if (fast) {
        EXPECT_EQ(bits_of(*fast), bits_of(by_rule)) << m << "E" << e;
    }
    return fast.has_value();
}

TEST(decimal_value_fast, agrees_with_the_rule_on_random_mantissas) {
    std::mt19937_64 random(1002);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        int bits = 1 + static_cast<int>(random() % 64);
        std::uint64_t m = random() >> (64 - bits);
        if (m == 0) m = 1;
        int e = static_cast<int>(random() % 61) - 30;
        if (check_decimal(m, e)) ++taken;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(taken, count / 4);
}

TEST(decimal_value_fast, agrees_on_coordinates_with_up_to_nine_decimals) {
    // The values that RAW files hold: up to about 10^7 with a few decimals.
    std::mt19937_64 random(1003);
    long count = random_count();
    for (long i = 0; i < count; ++i) {
        std::uint64_t m = 1 + random() % 100000000000000ull;
        int e = -static_cast<int>(random() % 10);
        ASSERT_TRUE(check_decimal(m, e)) << m << "E" << e;
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(decimal_value_fast, borders_and_ties) {
    const std::uint64_t two_53 = std::uint64_t{1} << 53;
    std::vector<std::uint64_t> mantissas = {1,
                                            2,
                                            5,
                                            9,
                                            10,
                                            99,
                                            4096,
                                            999999999999,
                                            two_53 - 2,
                                            two_53 - 1,
                                            two_53,
                                            two_53 + 1,
                                            1ull << 60,
                                            ~0ull >> 4,
                                            99999999999999999ull};
    for (std::uint64_t p = 10; p < 1000000000000000000ull; p *= 10) {
        mantissas.push_back(p - 1);
        mantissas.push_back(p);
        mantissas.push_back(p + 1);
    }
    for (std::uint64_t m : mantissas)
        for (int e = -28; e <= 28; ++e) check_decimal(m, e);

    // Where m * 5^E reaches 2^64 the fast path stops: just below it is exact, at it the rule
    // truncates.
    unsigned __int128 five_power = 1;
    for (int e = 1; e <= 22; ++e) {
        five_power *= 5;
        auto limit = static_cast<std::uint64_t>(((unsigned __int128)1 << 64) / five_power);
        for (std::uint64_t m : {limit - 1, limit, limit + 1})
            if (m > 0 && m < two_53) {
                EXPECT_EQ(check_decimal(m, e), m * five_power >> 64 == 0) << m << "E" << e;
            }
    }

    // Halfway products: m * 5 odd with 54 significant bits makes m * 10 a tie at 53 bits.
    std::mt19937_64 random(1004);
    for (int i = 0; i < 10000; ++i) {
        std::uint64_t m = (two_53 / 5 + random() % (two_53 / 5)) | 1;
        EXPECT_TRUE(check_decimal(m, 1)) << m;
        EXPECT_TRUE(check_decimal(m, 2)) << m;
    }
    EXPECT_FALSE(decimal_value_fast(two_53, 0));
    EXPECT_FALSE(decimal_value_fast(1, -23));
    EXPECT_FALSE(decimal_value_fast(1, 23));
}

TEST(text_value_fast, agrees_with_the_rule_on_six_decimal_fields) {
    std::mt19937_64 random(1005);
    long count = random_count();
    for (long i = 0; i < count; ++i) {
        std::string text = random() % 2 ? "-" : "";
        text += std::to_string(random() % 100000) + "." + digits(random, 6);
        number_scan by_rule = scan_number_by_rule(text);
        double expected =
            decimal_value_by_rule(by_rule.negative, by_rule.mantissa, by_rule.exponent);
        ASSERT_EQ(bits_of(text_value(text)), bits_of(expected)) << text;
    }
}

// Compares real_text and its fast path, where it applies, with the rule; true when the fast path
// took the value.
bool check_real(double v) {
    std::string by_rule = real_text_by_rule(v);
    std::optional<std::string> fast = real_text_fast(v);
    EXPECT_EQ(real_text(v), by_rule) << "bits " << std::hex << bits_of(v);
    if (fast) {
        EXPECT_EQ(*fast, by_rule) << "bits " << std::hex << bits_of(v);
    }
    return fast.has_value();
}

TEST(real_text_fast, agrees_with_the_rule_on_whole_numbers) {
    std::mt19937_64 random(1006);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        int digits_wanted = 1 + static_cast<int>(random() % 16);
        double limit = std::pow(10.0, digits_wanted);
        auto whole = static_cast<double>(random() % static_cast<std::uint64_t>(limit));
        if (random() % 2) whole = -whole;
        if (check_real(whole)) ++taken;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(taken, count * 9 / 10);
}

TEST(real_text_fast, agrees_with_the_rule_on_fractions) {
    std::mt19937_64 random(1007);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        double v;
        switch (random() % 4) {
        case 0: // a six-decimal coordinate as text_value reads it
            v = text_value(std::to_string(random() % 10000) + "." + digits(random, 6));
            break;
        case 1: // a random double from 2^-12 to 2^66
            v = std::ldexp(1.0 + static_cast<double>(random() >> 11) * 0x1p-53,
                           static_cast<int>(random() % 78) - 12);
            break;
        case 2: // a short binary fraction, whose 16th digit may be a 5 and the rest zero
            v = std::ldexp(static_cast<double>(random() % (1ull << 40)),
                           -static_cast<int>(random() % 45));
            break;
        default: // next to a power of ten
            v = std::pow(10.0, static_cast<int>(random() % 40) - 8);
            for (int steps = static_cast<int>(random() % 7) - 3; steps != 0;
                 steps += steps < 0 ? 1 : -1)
                v = std::nextafter(v, steps < 0 ? 0.0 : 1e300);
            break;
        }
        if (random() % 2) v = -v;
        if (check_real(v)) ++taken;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(taken, count / 2);
}

TEST(real_text_fast, agrees_with_the_rule_on_random_bit_patterns) {
    std::mt19937_64 random(1008);
    long count = random_count();
    for (long i = 0; i < count; ++i) {
        double v = std::bit_cast<double>(random());
        if (!std::isfinite(v)) continue;
        check_real(v);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(real_text_fast, borders) {
    std::vector<double> values = {
        0.0,
        -0.0,
        1.0,
        0.1,
        0.5,
        0.001,
        0x1p-10,
        std::nextafter(0x1p-10, 0.0),
        1e-3,
        std::nextafter(1e-3, 0.0),
        9.999999999999999e-4,
        std::nextafter(1.0, 0.0),
        std::nextafter(0.1, 0.0),
        std::nextafter(0.1, 1.0),
        std::nextafter(0.01, 0.0),
        0x1p52,
        0x1p53,
        0x1p53 + 2,
        std::nextafter(0x1p63, 0.0),
        0x1p63,
        1e12,
        1e12 - 1,
        1e12 + 1,
        1e15,
        1e15 - 1,
        1e15 + 1,
        999999999999999.9,
        123456789012.0625,
        100000000000000.5,
        99999999999999.95,
        9999999999999.995,
        0.30000000000000004,
        1.0 / 3,
        2.0 / 3,
        12345678901234567168.0,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
    };
    for (int k = -12; k <= 22; ++k) {
        double p = std::pow(10.0, k);
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0));
        values.push_back(std::nextafter(p, 1e300));
        values.push_back(p * 9.999999999999999);
        values.push_back(p * 5);
    }
    for (double v : values) {
        check_real(v);
        check_real(-v);
    }
    EXPECT_EQ(real_text_fast(-0.0), std::nullopt);
    EXPECT_EQ(real_text_fast(std::numeric_limits<double>::denorm_min()), std::nullopt);
    EXPECT_EQ(real_text_fast(0x1p63), std::nullopt);
    EXPECT_EQ(real_text_fast(std::nextafter(0x1p-10, 0.0)), std::nullopt);
    EXPECT_EQ(real_text_fast(1e15 + 1), "1.0E+015");
    EXPECT_EQ(real_text_fast(-64.0), "-64");
    EXPECT_EQ(real_text_fast(123456789012.0625), "123456789012.063");
}

} // namespace
