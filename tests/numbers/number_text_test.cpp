// The number text operations against hand-checked tables: reading numbers, writing reals,
// the two roundings and the text of a 16-bit integer.
#include "number_scan.hpp"
#include "number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

using namespace std::string_literals;

namespace {

std::uint64_t bits_of(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The double nearest to a decimal text, from the C library, which rounds correctly.
double nearest(const char* text) {
    return std::strtod(text, nullptr);
}

double one_below(double v) {
    return std::nextafter(v, 0.0);
}
double one_above(double v) {
    return std::nextafter(v, std::numeric_limits<double>::infinity());
}

constexpr double plus_zero = 0.0;
constexpr double minus_zero = -0.0;

struct read_row {
    std::string text;
    int length;
    double value; // compared bit for bit, so +0 and -0 differ
};

void expect_rows(const read_row* begin, const read_row* end) {
    for (const read_row* row = begin; row != end; ++row) {
        EXPECT_EQ(numeric_length(row->text), row->length) << "text [" << row->text << "]";
        double value = text_value(row->text);
        EXPECT_EQ(bits_of(value), bits_of(row->value))
            << "text [" << row->text << "] gave " << value << ", expected " << row->value;
    }
}

TEST(text_value, edge_cases_of_the_scan) {
    const read_row rows[] = {
        {"12", 2, 12},
        {"  12", 4, 12},
        {"-7.5", 4, -7.5},
        {"+3", 2, 3},
        {".5", 2, 0.5},
        {"5.", 2, 5},
        {".", 1, plus_zero},
        {"-", 0, plus_zero},
        {"", 0, plus_zero},
        {"   ", 0, plus_zero},
        {"1.5.3", 3, 1.5},
        {"1 2", 1, 1},
        {"12abc", 2, 12},
        {"1,5", 1, 1},
        {"2.5e-3", 6, 0.0025},
        {"1D2", 3, 100},
        {"1E", 2, 1},
        {"1E+x", 2, 1},
        {"-0", 2, plus_zero},
        {"- 5", 0, plus_zero},
        {"\t5", 0, plus_zero},
        {"0x10", 1, plus_zero},
        {"$FF", 3, 255},
        {"&H1F", 4, 31},
        {"&h1f", 4, 31},
        {"&1F", 3, 31},
        {"&Hello", 3, 14},
        {"&O17", 4, 15},
        {"&Q17", 4, 15},
        {"%101", 4, 5},
        {"&X101", 5, 5},
        {"$FFFFFFFF", 9, -1},
        {"$123456789", 9, 305419896},
        {"$", 0, plus_zero},
        {"1E1001", 0, plus_zero},
        {"1E-400", 6, plus_zero},
        {"-1E-400", 7, minus_zero},
        {"12345678901234567890", 20, 12345678901234567168.0},
        {"66733762222668582913", 20, 66733762222668578816.0},
        {"4E279", 5, one_below(nearest("4e279"))},
        {"785E-44", 7, one_above(nearest("7.85e-42"))},
    };
    expect_rows(std::begin(rows), std::end(rows));
}

TEST(text_value, twentieth_digit_is_not_used) {
    // The whole digit past the mantissa limit only raises the exponent: the value is that of
    // the text with its last digit turned to 0, not the text's own nearest double.
    EXPECT_EQ(bits_of(text_value("66733762222668582913")),
              bits_of(nearest("66733762222668582910")));
    EXPECT_NE(bits_of(text_value("66733762222668582913")),
              bits_of(nearest("66733762222668582913")));
}

TEST(text_value, more_decimal_forms) {
    const read_row rows[] = {
        // clang-format off
        {"-.", 2, plus_zero}, // the point belongs to the number without digits
        {".E5", 3, plus_zero},
        {"+.5", 3, 0.5},
        {"-.5e1", 5, -5},
        {"+-1", 0, plus_zero}, // one sign only
        {"1e+5", 4, 100000},
        {"1E-", 2, 1}, // a sign without a digit is left out
        {"1E+", 2, 1},
        {"1E-x", 2, 1},
        {"1Ex", 2, 1},
        {"1E 5", 2, 1},
        {"1d-2", 4, 0.01},
        {"1E-01000", 8, plus_zero},
        {"1E0000000000003", 15, 1000}, // leading zeros of the exponent keep it small
        {"1E-1001", 0, plus_zero},
        {"5E+1001", 0, plus_zero},
        {"1E10000", 0, plus_zero}, // above 1000 after the fifth digit
        {"0E1001", 0, plus_zero},  // whatever the mantissa
        {"0E999", 5, plus_zero},   // m = 0 gives +0 before any scaling
        {"-0.0E5", 6, plus_zero},
        {"-0.000", 6, plus_zero},
        {"  -1.25D+2xyz", 10, -125},
        {"1e5 ", 3, 100000},
        {"000000000000000000000000012", 27, 12}, // leading zeros are not significant
        {"0.000001", 8, nearest("1e-6")},
        {"00.00012300", 11, nearest("1.23e-4")},
        {"1.5\t", 3, 1.5},
        {"1.5\0" "7"s, 3, 1.5},
        // clang-format on
    };
    expect_rows(std::begin(rows), std::end(rows));
}

TEST(text_value, digits_past_the_mantissa_limit) {
    // Whole digits past the limit count only for the magnitude, fraction digits past it are
    // dropped; neither is rounded in.
    EXPECT_EQ(numeric_length("123456789012345678901234"), 24);
    EXPECT_EQ(bits_of(text_value("123456789012345678901234")),
              bits_of(text_value("123456789012345678900000")));
    EXPECT_EQ(bits_of(text_value("123456789012345678999999")),
              bits_of(text_value("1234567890123456789E5")));
    EXPECT_EQ(numeric_length("1.23456789012345678999"), 22);
    EXPECT_EQ(bits_of(text_value("1.23456789012345678999")),
              bits_of(nearest("1.234567890123456789")));
    // 18 digits stay below 2^60, so the 19th is still taken, also in the fraction.
    EXPECT_EQ(bits_of(text_value("0.1152921504606846975")),
              bits_of(nearest("0.1152921504606846975")));
}

TEST(text_value, long_texts_keep_their_values) {
    // 19 digits enter the mantissa, the other 981 zeros raise the exponent, E-990 takes it
    // to -9: 10^19 / 10^9.
    std::string whole = "1" + std::string(1000, '0') + "E-990";
    EXPECT_EQ(numeric_length(whole), 1006);
    EXPECT_EQ(text_value(whole), 1e10);
    // Zeros after the point lower the exponent even while the mantissa is still 0.
    std::string fraction = "0." + std::string(999, '0') + "25E1000";
    EXPECT_EQ(numeric_length(fraction), 1008);
    EXPECT_EQ(text_value(fraction), 2.5);
    std::string tiny = "-0." + std::string(5000, '0') + "1E1000";
    EXPECT_EQ(numeric_length(tiny), 5009);
    EXPECT_EQ(bits_of(text_value(tiny)), bits_of(minus_zero));
}

TEST(text_value, megabyte_texts_are_safe) {
    std::string zeros(10'000'000, '0');
    EXPECT_EQ(numeric_length(zeros + "1"), 10'000'001);
    EXPECT_EQ(text_value(zeros + "1"), 1);
    EXPECT_EQ(bits_of(text_value("0." + zeros + "1")), bits_of(plus_zero));
    std::string fives = "." + std::string(10'000'000, '5');
    EXPECT_EQ(numeric_length(fives), 10'000'001);
    EXPECT_EQ(bits_of(text_value(fives)), bits_of(nearest(".5555555555555555555")));
    EXPECT_EQ(numeric_length(std::string(10'000'000, ' ') + "$7"), 10'000'002);
    EXPECT_EQ(numeric_length(std::string(10'000'000, ' ')), 0);
    EXPECT_EQ(numeric_length(std::string(10'000'000, '9')), 10'000'000);
}

TEST(text_value, integer_forms_and_their_limits) {
    const read_row rows[] = {
        {"&B", 2, 11}, // a bare & takes hexadecimal digits at once
        {"&b", 2, 11},
        {"&E1", 3, 225},
        {"&", 0, plus_zero}, // nothing after it: hexadecimal without digits
        {"&G", 0, plus_zero},
        {"&H", 0, plus_zero}, // a prefix alone
        {"&x", 0, plus_zero},
        {"&X2", 0, plus_zero}, // 2 is no binary digit
        {"&O8", 0, plus_zero}, // 8 is no octal digit
        {"&q7", 3, 7},
        {"%", 0, plus_zero},
        {"%2", 0, plus_zero},
        {"  $a", 4, 10},
        {"$g", 0, plus_zero},
        {"$ 1", 0, plus_zero},
        {"-$FF", 0, plus_zero}, // no sign before an integer form
        {"$-1", 0, plus_zero},
        {"$1.5", 2, 1},
        {"$0000000000001", 14, 1},    // leading zeros are all taken
        {"$FFFFFFF", 8, 268435455},   // below 2^28 after seven digits
        {"$10000000", 9, 268435456},  // 2^28 reached exactly ends the number ...
        {"$10000000F", 9, 268435456}, // ... so the F is not taken
        {"$0FFFFFFF1", 10, -15},      // FFFFFFF is below the limit, the 1 makes FFFFFFF1
        {"$80000000", 9, -2147483648.0},
        {"$F0000000", 9, -268435456},
        {"&O3777777777", 12, 536870911}, // 2^29 - 1: still below the octal limit
        {"&O4000000000", 12, 536870912}, // 2^29 reached ends the number
        {"&O37777777777", 13, -1},       // eleven digits: 2^32 - 1
        {"&O377777777777", 13, -1},      // the twelfth is not taken
        {"%" + std::string(31, '1'), 32, 2147483647},
        {"%1" + std::string(31, '0'), 33, -2147483648.0}, // 2^31 ends a binary number
        {"%1" + std::string(31, '0') + "1", 33, -2147483648.0},
        {"%" + std::string(32, '1'), 33, -1},
        {"&X" + std::string(33, '1'), 34, -1},
        {"%" + std::string(40, '0') + "101", 44, 5},
    };
    expect_rows(std::begin(rows), std::end(rows));
}

TEST(text_value, overflow_stops_with_error_2) {
    EXPECT_EQ(numeric_length("1E1000"), 6); // the length itself never fails
    EXPECT_EXIT(text_value("1E1000"), testing::ExitedWithCode(2), "VORTALINE Runtime Error  002");
    EXPECT_EXIT(text_value("  -1E309"), testing::ExitedWithCode(2), "VORTALINE Runtime Error  002");
    EXPECT_EXIT(text_value("1.8E308"), testing::ExitedWithCode(2), "VORTALINE Runtime Error  002");
    EXPECT_EXIT(text_value(std::string(400, '9')), testing::ExitedWithCode(2),
                "VORTALINE Runtime Error  002");
    EXPECT_EXIT(text_value("1" + std::string(5000, '0') + "E-1000"), testing::ExitedWithCode(2),
                "VORTALINE Runtime Error  002");
    EXPECT_EXIT(decimal_value(false, 1, 1'000'000), testing::ExitedWithCode(2),
                "VORTALINE Runtime Error  002");
}

TEST(text_value, large_values_below_the_overflow) {
    EXPECT_EQ(text_value("1.7E308"), text_value("17E307"));
    // The nearest double is the largest; the truncated powers of ten may land one below it.
    EXPECT_GE(text_value("1.7976931348623157E308"), one_below(std::numeric_limits<double>::max()));
    EXPECT_LE(text_value("-1.7976931348623157E308"),
              -one_below(std::numeric_limits<double>::max()));
    EXPECT_EQ(text_value("$7FFFFFFF"), 2147483647);
    EXPECT_EQ(bits_of(decimal_value(true, 5, -1'000'000)), bits_of(minus_zero));
}

struct text_row {
    double value;
    std::string text;
};

void expect_texts(const text_row* begin, const text_row* end) {
    for (const text_row* row = begin; row != end; ++row)
        EXPECT_EQ(real_text(row->value), row->text) << std::hexfloat << row->value;
}

TEST(real_text, edge_cases) {
    const text_row rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1, "-1"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {1.5, "1.5"},
        {-12.75, "-12.75"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {65536, "65536"},
        {100000000, "100000000"},
        {123456789012, "123456789012"},
        {999999999999, "999999999999"},
        {1e12, "1.0E+012"},
        {1234567890123, "1.234567890123E+012"},
        {1e15, "1.0E+015"},
        {1e16, "1.0E+016"},
        {1e100, "1.0E+100"},
        {0.0025, "0.0025"},
        {1e-5, "0.00001"},
        {one_below(1e-5), "0.00001"},
        {1e-6, "0.000001"},
        {1e-7, "1.0E-007"},
        {1e-20, "1.0E-020"},
        {123456789012.0625, "123456789012.063"},
        {100000000000000.5, "1.00000000000001E+014"},
        {12345678901234567168.0, "1.23456789012346E+019"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    expect_texts(std::begin(rows), std::end(rows));
}

TEST(real_text, plain_and_exponent_borders) {
    // 1.5 * 10^(D - 1) for the point positions D from -6 to 13.
    const text_row rows[] = {
        {1.5e-7, "1.5E-007"},
        {1.5e-6, "0.0000015"},
        {1.5e-5, "0.000015"},
        {1.5e-4, "0.00015"},
        {1.5e-3, "0.0015"},
        {1.5e-2, "0.015"},
        {1.5e-1, "0.15"},
        {1.5e0, "1.5"},
        {1.5e1, "15"},
        {1.5e2, "150"},
        {1.5e3, "1500"},
        {1.5e4, "15000"},
        {1.5e5, "150000"},
        {1.5e6, "1500000"},
        {1.5e7, "15000000"},
        {1.5e8, "150000000"},
        {1.5e9, "1500000000"},
        {1.5e10, "15000000000"},
        {1.5e11, "150000000000"},
        {1.5e12, "1.5E+012"},
        {-1.5e12, "-1.5E+012"},
        {-1.5e-7, "-1.5E-007"},
        {123.456, "123.456"},
        {-0.000123456, "-0.000123456"},
        {3.25e-300, "3.25E-300"},
        {6.02214076e23, "6.02214076E+023"},
    };
    expect_texts(std::begin(rows), std::end(rows));
}

TEST(real_text, longest_texts) {
    std::string plain = real_text(-1.23456789012345e-6);
    EXPECT_EQ(plain, "-0.00000123456789012345");
    EXPECT_EQ(plain.size(), 23u);
    std::string exponent = real_text(-1.23456789012345e100);
    EXPECT_EQ(exponent, "-1.23456789012345E+100");
    EXPECT_EQ(exponent.size(), 22u);
}

TEST(real_text, carries_and_trailing_zeros) {
    const text_row rows[] = {
        {999999.99999999994, "1000000"}, // fifteen nines round up out of the first digit
        {9999999999999.998, "1.0E+013"}, // ... and into the exponent form
        {999999999999.9999, "1.0E+012"},
        {9.9999999999999995e-7, "0.000001"}, // ... and out of it
        {one_below(1.0), "1"},               // so close below one that R counts as ten
        {one_below(0.001), "0.001"},
        {0.99999999999999, "0.99999999999999"},
        {100, "100"},
        {1.1, "1.1"},
        {1.25e20, "1.25E+020"},
        {0.0001, "0.0001"},
        {1024, "1024"},
        {123456789012345.0, "1.23456789012345E+014"},
        {1234567890123456.0, "1.23456789012346E+015"},
        {0.1234567890123449, "0.123456789012345"},
    };
    expect_texts(std::begin(rows), std::end(rows));
}

TEST(real_text, numbers_that_never_arise) {
    EXPECT_EQ(real_text(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(real_text(-std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(real_text(std::numeric_limits<double>::quiet_NaN()), "NAN");
}

struct rounding_row {
    double value, whole, integer;
};

TEST(round_whole, ties_to_even_and_the_sign_kept) {
    const double two_52 = 4503599627370496.0;
    const rounding_row rows[] = {
        {2.4, 2, 2},
        {2.5, 2, 2},
        {3.5, 4, 3},
        {1.5, 2, 1},
        {0.5, plus_zero, plus_zero},
        {-0.3, minus_zero, minus_zero},
        {-0.5, minus_zero, minus_zero},
        {-1.5, -2, -1},
        {-2.5, -2, -2},
        {-2.6, -3, -2},
        {0.0, plus_zero, plus_zero},
        {-0.0, minus_zero, minus_zero},
        {0.49999999999999994, plus_zero, plus_zero}, // adding 0.5 would round it to 1
        {0.5000000000000001, 1, plus_zero},
        {std::numeric_limits<double>::denorm_min(), plus_zero, plus_zero},
        {-std::numeric_limits<double>::denorm_min(), minus_zero, minus_zero},
        {two_52 - 0.5, two_52, two_52 - 1},
        {-(two_52 - 1.5), -(two_52 - 2), -(two_52 - 2)},
        {two_52, two_52, two_52},
        {two_52 + 1, two_52 + 1, two_52 + 1},
        {-1e300, -1e300, -1e300},
        {123456.75, 123457, 123456},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(bits_of(round_whole(row.value)), bits_of(row.whole)) << row.value;
        EXPECT_EQ(bits_of(integer_part(row.value)), bits_of(row.integer)) << row.value;
    }
    EXPECT_EQ(real_text(round_whole(-0.3)), "0");
    EXPECT_TRUE(std::isnan(round_whole(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(integer_part(std::numeric_limits<double>::quiet_NaN())));
}

TEST(integer_text, signs_and_digits) {
    const struct {
        std::int16_t n;
        const char* text;
    } rows[] = {
        {0, "0"},   {7, "7"},     {10, "10"}, {-3, "-3"},   {32767, "32767"}, {-32768, "-32768"},
        {-1, "-1"}, {-10, "-10"}, {99, "99"}, {100, "100"}, {12345, "12345"},
    };
    for (const auto& row : rows) EXPECT_EQ(integer_text(row.n), row.text);
}

} // namespace
