// The number text against the C library where the rules promise the same result: reading
// decimal texts of at most 19 significant digits with a decimal exponent from -27 to 0, and
// whole numbers below 2^64, rounds correctly, as strtod does; real_text's 15 digits are the
// correctly rounded ones of printf("%.14e") except next to a halfway point.
#include "number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using u128 = unsigned __int128;

std::uint64_t bits_of(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

int pick(std::mt19937_64& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

std::string random_digits(std::mt19937_64& random, int count) {
    std::string digits;
    digits += static_cast<char>('1' + pick(random, 0, 8)); // every digit significant
    for (int i = 1; i < count; ++i) digits += static_cast<char>('0' + pick(random, 0, 9));
    return digits;
}

// The exponent part for x in the ways a text may write it.
std::string exponent_part(std::mt19937_64& random, int x) {
    if (x == 0 && pick(random, 0, 1) == 0) return "";
    std::string part(1, "EeDd"[pick(random, 0, 3)]);
    if (x < 0) part += '-';
    if (x >= 0 && pick(random, 0, 1) == 0) part += '+';
    part += std::string(static_cast<std::size_t>(pick(random, 0, 2)), '0');
    return part + std::to_string(std::abs(x));
}

// digits * 10^exponent written with the point somewhere, maybe zeros after it, and an
// exponent part making up the difference.
std::string decimal_text(std::mt19937_64& random, const std::string& digits, int exponent) {
    int count = static_cast<int>(digits.size());
    int after_point = pick(random, 0, count + 4);
    std::string text = pick(random, 0, 3) == 0 ? "-" : (pick(random, 0, 5) == 0 ? "+" : "");
    if (after_point == 0) {
        text += digits;
    } else if (after_point < count) {
        text += digits.substr(0, static_cast<std::size_t>(count - after_point)) + "." +
                digits.substr(static_cast<std::size_t>(count - after_point));
    } else {
        text += pick(random, 0, 1) == 0 ? "0." : ".";
        text += std::string(static_cast<std::size_t>(after_point - count), '0') + digits;
    }
    return text + exponent_part(random, exponent + after_point);
}

// The C library's reading: it knows no D exponent letter.
double library_value(std::string text) {
    for (char& c : text)
        if (c == 'D' || c == 'd') c = 'e';
    return std::strtod(text.c_str(), nullptr);
}

void expect_library_value(const std::string& text) {
    ASSERT_EQ(numeric_length(text), static_cast<int>(text.size())) << text;
    double expected = library_value(text);
    ASSERT_EQ(bits_of(text_value(text)), bits_of(expected))
        << text << ": " << std::hexfloat << text_value(text) << " != " << expected;
}

TEST(text_value, rounds_correctly_up_to_19_digits_and_exponents_down_to_minus_27) {
    std::mt19937_64 random(1984);
    for (int i = 0; i < 200000; ++i) {
        std::string digits = random_digits(random, pick(random, 1, 19));
        expect_library_value(decimal_text(random, digits, pick(random, -27, 0)));
    }
}

TEST(text_value, rounds_correctly_for_whole_numbers_below_2_64) {
    std::mt19937_64 random(1985);
    for (int i = 0; i < 100000; ++i) {
        std::string digits = random_digits(random, pick(random, 1, 19));
        expect_library_value(std::string(static_cast<std::size_t>(pick(random, 0, 3)), '0') +
                             digits);
        // Fewer digits and a positive exponent, while the value stays below 2^64.
        std::string mantissa = random_digits(random, pick(random, 1, 12));
        u128 value = std::stoull(mantissa);
        int x = 0;
        while (value * 10 < (u128{1} << 64) && pick(random, 0, 3) != 0) {
            value *= 10;
            ++x;
        }
        expect_library_value(mantissa + exponent_part(random, x));
    }
    expect_library_value("18446744073709551615");
    expect_library_value("18446744073709551615E0");
    expect_library_value("1844674407370955161E1");
    expect_library_value("9007199254740993");
}

// A real_text read back as its significant digits and the decimal exponent of the first.
struct digits_and_exponent {
    std::string digits;
    int exponent;
    bool plain;
};

// Also checks the layout: plain texts have no leading zero digits but "0.", exponent texts
// have one digit, a point, digits, E, a sign and three digits.
bool parse_real_text(std::string text, digits_and_exponent& parsed) {
    if (!text.empty() && text[0] == '-') text.erase(0, 1);
    std::size_t e = text.find('E');
    parsed.plain = e == std::string::npos;
    if (!parsed.plain) {
        if (text.size() != e + 5 || e < 3 || text[1] != '.') return false;
        if (text[e + 1] != '+' && text[e + 1] != '-') return false;
        parsed.exponent = std::stoi(text.substr(e + 2)) * (text[e + 1] == '-' ? -1 : 1);
        parsed.digits = text.substr(0, 1) + text.substr(2, e - 2);
        if (parsed.digits == "10") parsed.digits = "1"; // the ".0" of a one-digit mantissa
        return parsed.digits.back() != '0' && parsed.digits[0] != '0';
    }
    std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (point != std::string::npos && (fraction.empty() || fraction.back() == '0')) return false;
    if (whole == "0") {
        std::size_t first = fraction.find_first_not_of('0');
        parsed.digits = fraction.substr(first);
        parsed.exponent = -static_cast<int>(first) - 1;
    } else {
        if (whole.empty() || whole[0] == '0') return false;
        parsed.exponent = static_cast<int>(whole.size()) - 1;
        parsed.digits = whole + fraction;
        while (parsed.digits.size() > 1 && parsed.digits.back() == '0') parsed.digits.pop_back();
    }
    return true;
}

// The correctly rounded 15 digits from the C library, without trailing zeros.
digits_and_exponent library_digits(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(v));
    std::string s = text;
    digits_and_exponent result{s.substr(0, 1) + s.substr(2, 14), std::stoi(s.substr(17)), false};
    while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
    return result;
}

// How far v lies from the nearest point halfway between two 15-digit neighbours, relative
// to v, from its exact digits.
double relative_distance_to_half(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.30e", std::fabs(v));
    std::string s = std::string(1, text[0]) + std::string(text + 2, 30);
    double mantissa = std::stod(s.substr(0, 1) + "." + s.substr(1, 16));
    double beyond = std::stod("0." + s.substr(15)); // the part past the 15th digit, in its units
    return std::fabs(beyond - 0.5) * 1e-14 / mantissa;
}

void compare_with_library(double v, int& border_cases) {
    std::string text = real_text(v);
    digits_and_exponent parsed{};
    ASSERT_TRUE(parse_real_text(text, parsed)) << text;
    ASSERT_EQ(parsed.plain, parsed.exponent >= -6 && parsed.exponent <= 11) << text;
    ASSERT_EQ(text[0] == '-', v < 0) << text;
    ASSERT_LE(text.size(), 23u);
    digits_and_exponent expected = library_digits(v);
    if (parsed.digits == expected.digits && parsed.exponent == expected.exponent) return;
    ++border_cases;
    ASSERT_LT(relative_distance_to_half(v), 2e-16)
        << std::hexfloat << v << std::defaultfloat << ": " << text << " but " << expected.digits
        << "e" << expected.exponent;
}

TEST(real_text, digits_agree_with_printf_but_next_to_a_halfway_point) {
    std::mt19937_64 random(2718);
    int border_cases = 0;
    int cases = 0;
    for (int i = 0; i < 150000; ++i, ++cases) {
        double v = std::bit_cast<double>(random()); // every exponent alike
        if (!std::isfinite(v) || v == 0) continue;
        compare_with_library(v, border_cases);
        if (HasFatalFailure()) return;
    }
    for (int i = 0; i < 150000; ++i, ++cases) {
        // Coordinates as level files have them: a few decimals, moderate sizes.
        double v =
            static_cast<double>(static_cast<std::int64_t>(random() % 2000000001) - 1000000000) /
            std::pow(10.0, pick(random, 0, 6));
        if (v == 0) continue;
        compare_with_library(v, border_cases);
        if (HasFatalFailure()) return;
    }
    std::printf("real_text: %d of %d random reals lie next to a halfway point and round the "
                "other way than printf\n",
                border_cases, cases);
}

TEST(real_text, reads_back_as_a_whole_number_text) {
    // The text of every real is one number from its first byte to its last, and its value
    // is the real's within the 15-digit rounding.
    std::mt19937_64 random(31415);
    for (int i = 0; i < 100000; ++i) {
        double v = std::bit_cast<double>(random());
        if (!std::isfinite(v)) continue;
        std::string text = real_text(v);
        ASSERT_EQ(numeric_length(text), static_cast<int>(text.size())) << text;
        if (std::fabs(v) < 1e-290) continue;
        double back = text_value(text);
        ASSERT_LE(std::fabs(back - v), 5.1e-15 * std::fabs(v)) << text;
    }
}

} // namespace
