// Random byte strings through the scan: no crash, no hang, no undefined behaviour under the
// sanitizers, and the scan's results hang together.
#include "number_scan.hpp"
#include "number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

namespace {

std::uint64_t bits_of(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Bytes that steer the scan, and now and then any byte at all.
std::string random_text(std::mt19937_64& random) {
    static const char steering[] = " +-.0123456789eEdD$%&HhXxOoQqAaFfGg\t,";
    std::size_t length = random() % 40;
    if (random() % 50 == 0) length = random() % 3000;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        if (random() % 8 == 0)
            text += static_cast<char>(random() % 256);
        else
            text += steering[random() % (sizeof steering - 1)];
    }
    return text;
}

bool same_scan(const number_scan& a, const number_scan& b) {
    return a.length == b.length && a.decimal == b.decimal && a.integer_value == b.integer_value &&
           a.negative == b.negative && a.mantissa == b.mantissa && a.exponent == b.exponent;
}

TEST(number_scan, random_bytes_are_safe_and_consistent) {
    std::mt19937_64 random(4242);
    int decimals = 0, integers = 0;
    for (int i = 0; i < 300000; ++i) {
        std::string text = random_text(random);
        int length = numeric_length(text);
        ASSERT_GE(length, 0);
        ASSERT_LE(static_cast<std::size_t>(length), text.size());
        number_scan scan = scan_number(text);
        ASSERT_EQ(scan.length, static_cast<std::size_t>(length));
        if (length == 0) {
            ASSERT_EQ(bits_of(text_value(text)), bits_of(0.0)) << text;
            continue;
        }
        ++(scan.decimal ? decimals : integers);
        // The number is read from its own bytes alone: what follows it only ends it.
        ASSERT_TRUE(same_scan(scan_number(text.substr(0, scan.length)), scan)) << text;
        ASSERT_LE(scan.exponent, decimal_exponent_limit);
        ASSERT_GE(scan.exponent, -decimal_exponent_limit);
        // Below 10^280 times the largest mantissa nothing can overflow, so text_value must
        // return; above, it would stop the test program.
        if (scan.decimal && scan.mantissa != 0 && scan.exponent > 280) continue;
        double value = text_value(text);
        if (!scan.decimal) {
            ASSERT_EQ(value, scan.integer_value) << text;
        } else if (scan.mantissa == 0) {
            ASSERT_EQ(bits_of(value), bits_of(0.0)) << text;
        }
    }
    // The texts do exercise both kinds of form.
    EXPECT_GT(decimals, 20000);
    EXPECT_GT(integers, 3000);
}

TEST(real_text, random_bit_patterns_give_short_texts) {
    std::mt19937_64 random(99);
    for (int i = 0; i < 100000; ++i) {
        double v = std::bit_cast<double>(random());
        std::string text = real_text(v);
        ASSERT_GE(text.size(), 1u);
        ASSERT_LE(text.size(), 23u);
    }
}

} // namespace
