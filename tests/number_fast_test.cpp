// The shortcuts of the number conversions against the general steps: on seeded random inputs of
// the kinds the shortcuts take, on inputs near their borders, and on inputs they must turn away.
//
// NUMBER_FAST_COUNT sets how many random inputs each test draws (default 200000, sized for the
// sanitizer build); an optimised build can run millions in a few seconds:
//   cmake -S . -B build/fast -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWITH_TESTS=ON
//   cmake --build build/fast && NUMBER_FAST_COUNT=20000000 build/fast/number_fast_test
#include "number_digits.hpp"
#include "number_general.hpp"
#include "number_plain.hpp"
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
    // atol gives 0 for text that is no number, so an unset, unreadable, zero or negative setting
    // falls back to the default.
    long count = text ? std::atol(text) : 0;
    return count > 0 ? count : 200000;
}

// Doubles are compared by their bits, because == would take -0.0 and 0.0 for the same value and
// would call a NaN different from itself.
std::uint64_t bits_of(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Compares the fields one by one, so a shortcut that finds the right value but, say, another split
// into mantissa and exponent still fails.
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
    // One text in eight gets 0 to 2 leading spaces.
    std::string text(random() % 8 == 0 ? random() % 3 : 0, ' ');
    switch (random() % 4) {
    case 0: text += '-'; break;
    case 1:
        if (random() % 4 == 0) text += '+';
        break;
    default: break;
    }
    // A count of 0 is wanted too: it leaves an empty body or a lone point, where there may be no
    // number at all.
    int count = static_cast<int>(random() % 21);
    std::string body = digits(random, count);
    // The + 1 lets the point also land behind the last digit: "12" can become ".12", "1.2" or
    // "12.".
    if (random() % 4 != 0) body.insert(random() % (body.size() + 1), ".");
    text += body;
    text += after[random() % (sizeof after / sizeof after[0])];
    return text;
}

TEST(scan_shortcut, agrees_with_the_general_scan_on_number_like_texts) {
    // The fixed seed makes a run repeatable: the same count draws the same texts, so a failure
    // comes back.
    std::mt19937_64 random(1001);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        std::string text = number_like_text(random);
        number_scan general = scan_number_general(text);
        ASSERT_TRUE(same_scan(scan_number(text), general)) << "text " << text;
        number_scan plain = scan_plain_decimal(text);
        // Length 0 means that the shortcut left the text to the general scan; there is then
        // nothing of its own to compare, and scan_number has been checked above.
        if (plain.length == 0) continue;
        ++taken;
        ASSERT_TRUE(same_scan(plain, general)) << "text " << text;
    }
    EXPECT_GT(taken, count / 4); // the shortcut was reached, not only the general scan
}

TEST(scan_shortcut, every_byte_after_every_run_of_digits) {
    // Every byte value must end a run of digits exactly where the general scan ends it.
    std::mt19937_64 random(1009);
    // The runs reach 19 digits and "1234567." adds seven more, so the texts lie on both sides of
    // the 18 digits that the shortcut takes.
    for (int b = 0; b < 256; ++b) {
        for (int run = 0; run <= 19; ++run) {
            for (const char* before : {"", "-", "12.", "+.", "1234567."}) {
                std::string text = before + digits(random, run);
                text += static_cast<char>(b);
                // Digits behind the byte show a scan that reads too far or stops too soon: after
                // an E they form an exponent, after most other bytes they must be left out.
                text += digits(random, static_cast<int>(random() % 12));
                ASSERT_TRUE(same_scan(scan_number(text), scan_number_general(text)))
                    << "byte " << b << " after " << run << " digits in [" << text << "]";
            }
        }
    }
}

TEST(scan_shortcut, borders_of_its_shape) {
    // text, whether the shortcut takes it (the general scan decides the result either way)
    struct row {
        const char* text;
        bool taken;
    };
    // The limit of 18 counts digits, not their worth: leading zeros count too, so
    // 000000000000000001.5 is turned away with its 19 digits although its value is only 1.5.
    const row rows[] = {
        {"123456789012345678", true},   // 18 digits, all in the mantissa
        {"1234567890123456789", false}, // 19: left to the general scan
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
        number_scan plain = scan_plain_decimal(r.text);
        EXPECT_EQ(plain.length != 0, r.taken) << "text " << r.text;
        // A text that was turned away has no scan worth comparing; the check of scan_number below
        // covers it.
        if (r.taken) {
            EXPECT_TRUE(same_scan(plain, scan_number_general(r.text))) << r.text;
        }
        EXPECT_TRUE(same_scan(scan_number(r.text), scan_number_general(r.text))) << r.text;
    }
}

TEST(length_shortcut, agrees_with_the_general_scan_on_number_like_texts) {
    std::mt19937_64 random(1011);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        std::string text = number_like_text(random);
        std::size_t general = scan_number_general(text).length;
        ASSERT_EQ(static_cast<std::size_t>(numeric_length(text)), general) << "text " << text;
        std::size_t plain = plain_number_length(text);
        if (plain == 0) continue;
        ++taken;
        ASSERT_EQ(plain, general) << "text " << text;
    }
    EXPECT_GT(taken, count / 4);
}

TEST(length_shortcut, every_byte_after_every_run_of_digits_and_its_borders) {
    std::mt19937_64 random(1013);
    for (int b = 0; b < 256; ++b) {
        // Goes further than the loop for the scan, because the length shortcut needs no mantissa
        // and takes numbers of more than 19 digits as well.
        for (int run = 0; run <= 24; ++run) {
            for (const char* before : {"", "-", "+", " ", "12.", "+.", ".", "1234567."}) {
                std::string text = before + digits(random, run);
                text += static_cast<char>(b);
                text += digits(random, static_cast<int>(random() % 12));
                std::size_t general = scan_number_general(text).length;
                ASSERT_EQ(static_cast<std::size_t>(numeric_length(text)), general)
                    << "byte " << b << " after " << run << " digits in [" << text << "]";
                std::size_t plain = plain_number_length(text);
                // Which texts are taken is left open here, since a 0 only means that the general
                // scan decides; the two lists below fix that for chosen texts.
                if (plain != 0) {
                    ASSERT_EQ(plain, general) << text;
                }
            }
        }
    }
    // Taken: the common shapes, also past the mantissa's 19 digits. Left: whatever an exponent
    // part, a prefix or the lack of a digit may decide.
    for (const char* text : {"12", "  -7.5 ", "5.", "-.5", "1.5.3", "12abc", "-0",
                             "123456789012345678901234", "1.23456789012345678999"})
        EXPECT_NE(plain_number_length(text), 0u) << text;
    for (const char* text : {"", "   ", ".", "-", "-.", "+", "1E", "1e1001", "1D2", "$FF", "&H1F",
                             "%101", "- 5", "\t5"})
        EXPECT_EQ(plain_number_length(text), 0u) << text;
}

// Compares the shortcut, where it applies, and decimal_value with the general steps; true when
// the shortcut took the value.
bool check_decimal(std::uint64_t m, int e) {
    // The general steps run once, without a sign; the negative value must be the same bits with
    // the sign turned, which line by line checks that the sign plays no part in the rounding.
    double general = decimal_value_general(false, m, e);
    std::optional<double> plain = plain_decimal_value(m, e);
    // EXPECT and not ASSERT, because ASSERT returns from the function without a value and this one
    // returns a bool. A caller that wants to stop at the first failure asks HasFailure.
    EXPECT_EQ(bits_of(decimal_value(false, m, e)), bits_of(general)) << m << "E" << e;
    EXPECT_EQ(bits_of(decimal_value(true, m, e)), bits_of(-general)) << "-" << m << "E" << e;
    if (plain) {
        EXPECT_EQ(bits_of(*plain), bits_of(general)) << m << "E" << e;
    }
    return plain.has_value();
}

TEST(decimal_shortcut, agrees_with_the_general_steps_on_random_mantissas) {
    std::mt19937_64 random(1002);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        // The number of bits is drawn first so that small and large mantissas come equally often.
        // Plain 64-bit draws would nearly all lie above 2^53, where the shortcut does not apply.
        // With 1 to 64 bits the shift stays within 0 to 63, as a 64-bit shift must.
        int bits = 1 + static_cast<int>(random() % 64);
        std::uint64_t m = random() >> (64 - bits);
        if (m == 0) m = 1;
        // From -30 to 30, past both ends of the range -22 to 22 outside which the shortcut gives
        // up.
        int e = static_cast<int>(random() % 61) - 30;
        if (check_decimal(m, e)) ++taken;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(taken, count / 4);
}

TEST(decimal_shortcut, agrees_on_coordinates_with_up_to_nine_decimals) {
    // The values that RAW files hold: up to about 10^7 with a few decimals.
    std::mt19937_64 random(1003);
    long count = random_count();
    for (long i = 0; i < count; ++i) {
        // At most 10^14, well below 2^53 (about 9.007 * 10^15), and with exponents from 0 down to
        // -9. The shortcut must therefore take each value, which is why the result is asserted and
        // not counted.
        std::uint64_t m = 1 + random() % 100000000000000ull;
        int e = -static_cast<int>(random() % 10);
        ASSERT_TRUE(check_decimal(m, e)) << m << "E" << e;
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(decimal_shortcut, borders_and_ties) {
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
    // The powers of ten from 10 to 10^17 with both neighbours, where the number of digits changes:
    // 99, 100, 101. The bound ends the loop long before p could overflow.
    for (std::uint64_t p = 10; p < 1000000000000000000ull; p *= 10) {
        mantissas.push_back(p - 1);
        mantissas.push_back(p);
        mantissas.push_back(p + 1);
    }
    // The returned bool is dropped on purpose: this grid lies partly outside the shortcut's range,
    // and only the equality checks inside check_decimal count.
    for (std::uint64_t m : mantissas)
        for (int e = -28; e <= 28; ++e) check_decimal(m, e);

    // Where m * 5^E reaches 2^64 the shortcut stops: just below it is exact, at it the general
    // steps truncate.
    unsigned __int128 five_power = 1;
    for (int e = 1; e <= 22; ++e) {
        five_power *= 5;
        // The largest m whose product with 5^e stays below 2^64, as no power of five divides 2^64.
        // For e = 22 it is 7737, so 7736 and 7737 must be taken and 7738 must not. Up to e = 4 the
        // limit lies above 2^53 and the test on m skips it.
        auto limit = static_cast<std::uint64_t>(((unsigned __int128)1 << 64) / five_power);
        for (std::uint64_t m : {limit - 1, limit, limit + 1})
            if (m > 0 && m < two_53) {
                // The product is formed in 128 bits, where it cannot overflow: m is below 2^53 and
                // 5^22 below 2^52. Its upper half is zero exactly when it fits in 64 bits.
                EXPECT_EQ(check_decimal(m, e), m * five_power >> 64 == 0) << m << "E" << e;
            }
    }

    // Halfway products: m * 5 odd with 54 significant bits makes m * 10 a tie at 53 bits.
    std::mt19937_64 random(1004);
    for (int i = 0; i < 10000; ++i) {
        // The smallest such m is 1801439850948199. Times 5 it gives 9007199254740995, an odd
        // number above 2^53, where doubles are 2 apart, so it lies halfway between the ones ending
        // in 994 and 996. The | 1 keeps the product odd.
        std::uint64_t m = (two_53 / 5 + random() % (two_53 / 5)) | 1;
        EXPECT_TRUE(check_decimal(m, 1)) << m;
        EXPECT_TRUE(check_decimal(m, 2)) << m;
    }
    // The first values outside on each side: a mantissa of 2^53, and exponents one step beyond -22
    // and 22.
    EXPECT_FALSE(plain_decimal_value(two_53, 0));
    EXPECT_FALSE(plain_decimal_value(1, -23));
    EXPECT_FALSE(plain_decimal_value(1, 23));
}

TEST(text_value_shortcut, agrees_with_the_general_steps_on_six_decimal_fields) {
    std::mt19937_64 random(1005);
    long count = random_count();
    for (long i = 0; i < count; ++i) {
        std::string text = random() % 2 ? "-" : "";
        text += std::to_string(random() % 100000) + "." + digits(random, 6);
        // The expected value takes the general scan and the general conversion, so neither
        // shortcut has a part in it.
        number_scan general = scan_number_general(text);
        double expected =
            decimal_value_general(general.negative, general.mantissa, general.exponent);
        ASSERT_EQ(bits_of(text_value(text)), bits_of(expected)) << text;
    }
}

// Compares real_text, its shortcut where it applies and append_real_text with the general
// steps; true when the shortcut took the value.
bool check_real(double v) {
    std::string general = real_text_general(v);
    std::optional<std::string> shortcut = real_text_shortcut(v);
    EXPECT_EQ(real_text(v), general) << "bits " << std::hex << bits_of(v);
    if (shortcut) {
        EXPECT_EQ(*shortcut, general) << "bits " << std::hex << bits_of(v);
    }
    // The text starts with a byte of its own, so that a function which replaces the text instead
    // of adding to it is caught.
    std::string appended = "x";
    append_real_text(appended, v);
    EXPECT_EQ(appended, "x" + general);
    return shortcut.has_value();
}

TEST(real_text_shortcut, agrees_with_the_general_steps_on_whole_numbers) {
    std::mt19937_64 random(1006);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        int digits_wanted = 1 + static_cast<int>(random() % 16);
        double limit = std::pow(10.0, digits_wanted);
        // The limit is at most 10^16, which a double holds exactly and 64 bits hold easily. Values
        // above 2^53 may be rounded by the conversion, but they stay whole.
        auto whole = static_cast<double>(random() % static_cast<std::uint64_t>(limit));
        if (random() % 2) whole = -whole;
        if (check_real(whole)) ++taken;
        if (::testing::Test::HasFailure()) return;
    }
    // Not all of them: a drawn 0 that is negated becomes -0.0, which the shortcut turns away.
    EXPECT_GT(taken, count * 9 / 10);
}

TEST(real_text_shortcut, agrees_with_the_general_steps_on_fractions) {
    std::mt19937_64 random(1007);
    long count = random_count(), taken = 0;
    for (long i = 0; i < count; ++i) {
        double v;
        switch (random() % 4) {
        case 0: // a six-decimal coordinate as text_value reads it
            v = text_value(std::to_string(random() % 10000) + "." + digits(random, 6));
            break;
        case 1: // a random double from 2^-12 to 2^66
            // The shift leaves 53 random bits, which the factor 2^-53 brings into the range from 0
            // up to 1. The exponent runs from -12 to 65.
            v = std::ldexp(1.0 + static_cast<double>(random() >> 11) * 0x1p-53,
                           static_cast<int>(random() % 78) - 12);
            break;
        case 2: // a short binary fraction, whose 16th digit may be a 5 and the rest zero
            // A numerator below 2^40 fits in the 53 bits of a double, so dividing by a power of
            // two up to 2^44 is exact and the decimal expansion ends early.
            v = std::ldexp(static_cast<double>(random() % (1ull << 40)),
                           -static_cast<int>(random() % 45));
            break;
        default: // next to a power of ten
            v = std::pow(10.0, static_cast<int>(random() % 40) - 8);
            // Moves v by up to three neighbouring doubles: for -2, two steps towards zero, for 2,
            // two steps up. 1e300 only gives the direction. The sign of steps stays the same until
            // it reaches 0.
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

TEST(real_text_shortcut, agrees_with_the_general_steps_on_random_bit_patterns) {
    std::mt19937_64 random(1008);
    long count = random_count();
    for (long i = 0; i < count; ++i) {
        // Random bits spread the exponent over the whole range of a double, so few values fall
        // between 2^-10 and 2^63. That is why this test sets no least number of values taken.
        double v = std::bit_cast<double>(random());
        if (!std::isfinite(v)) continue;
        check_real(v);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(real_text_shortcut, borders) {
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
        // Just below the next power of ten, where rounding to fewer digits can carry into a new
        // leading digit.
        values.push_back(p * 9.999999999999999);
        values.push_back(p * 5);
    }
    for (double v : values) {
        check_real(v);
        check_real(-v);
    }
    // From here on the shortcut is asked directly, because check_real accepts a refusal. Comparing
    // with a text also demands that the shortcut took the value, since an empty optional equals no
    // string.
    EXPECT_EQ(real_text_shortcut(-0.0), std::nullopt);
    EXPECT_EQ(real_text_shortcut(std::numeric_limits<double>::denorm_min()), std::nullopt);
    EXPECT_EQ(real_text_shortcut(0x1p63), std::nullopt);
    EXPECT_EQ(real_text_shortcut(std::nextafter(0x1p-10, 0.0)), std::nullopt);
    // 1000000000000001 has 16 digits; rounded to 15 the last 1 is lost, and the result is written
    // with an exponent.
    EXPECT_EQ(real_text_shortcut(1e15 + 1), "1.0E+015");
    EXPECT_EQ(real_text_shortcut(-64.0), "-64");
    // An exact tie at the 16th digit: ...012.0625 goes up to .063, where rounding half to even
    // would give .062.
    EXPECT_EQ(real_text_shortcut(123456789012.0625), "123456789012.063");
}

TEST(append_real_text, appends_to_what_the_text_holds) {
    std::string text = "( ";
    append_real_text(text, -16);
    text += ' ';
    append_real_text(text, 0.5);
    text += ' ';
    append_real_text(text, 1e-7);
    EXPECT_EQ(text, "( -16 0.5 1.0E-007");
}

} // namespace

namespace {

TEST(scan_value_may_overflow, true_only_for_a_decimal_number_with_a_positive_exponent) {
    struct row {
        const char* text;
        bool may_overflow;
    };
    // A true is only a warning: 1e1 gets it although 10 is harmless. 0E999 does not, as its
    // mantissa is zero. The 20 nines do without an E, because the digits that the mantissa cannot
    // hold raise the exponent.
    const row rows[] = {
        {"1E308", true},    {"2E308", true}, {"1e1", true},        {"0E999", false},
        {"1.5", false},     {"1E-5", false}, {"$FFFFFFFF", false}, {"&O17", false},
        {"", false},        {"sky1", false}, {"-4096", false},     {"99999999999999999999", true},
        {".000001", false}, {"1D2", true},
    };
    for (const row& r : rows)
        EXPECT_EQ(scan_value_may_overflow(scan_number(r.text)), r.may_overflow) << r.text;

    // Where it says no, the value is read without stopping the program, also for long texts.
    std::mt19937_64 random(1010);
    for (long i = 0; i < random_count(); ++i) {
        std::string text = number_like_text(random);
        // Up to 399 nines more, enough to pass the largest double of about 1.8 * 10^308 if they
        // all stand before the point.
        if (random() % 8 == 0) text += std::string(random() % 400, '9');
        number_scan scan = scan_number(text);
        // scan_value is called only after a no, since for the other texts it may stop the program
        // and with it the whole test run.
        if (!scan_value_may_overflow(scan)) {
            EXPECT_TRUE(std::isfinite(scan_value(scan))) << text;
        }
    }
}

} // namespace

namespace {

// append_value_text against real_text of the value, the general steps on both sides too.
bool check_value_text(const std::string& text) {
    number_scan scan = scan_number(text);
    std::string appended = "x";
    append_value_text(appended, scan);
    std::string expected = real_text(scan_value(scan));
    EXPECT_EQ(appended, "x" + expected) << "text " << text;
    // Mantissa and exponent are compared for decimal numbers only; "$FF" or a text without a
    // number is checked against real_text alone.
    if (scan.length != 0 && scan.decimal) {
        double general = decimal_value_general(scan.negative, scan.mantissa, scan.exponent);
        EXPECT_EQ(expected, real_text_general(general)) << "text " << text;
    }
    // Tells whether the whole test is still without a failure, not only this text.
    return !::testing::Test::HasFailure();
}

TEST(append_value_text, gives_real_text_of_the_value_on_random_decimals) {
    std::mt19937_64 random(1011);
    for (long i = 0; i < random_count(); ++i) {
        std::string text = random() % 2 ? "-" : "";
        // Up to 16 digits before the point and 23 behind it, so that many texts have more digits
        // than the mantissa can hold.
        int whole = static_cast<int>(random() % 17), fraction = static_cast<int>(random() % 24);
        std::string body = digits(random, whole);
        if (random() % 3 == 0) body = std::string(random() % 4, '0') + body; // leading zeros
        text += body;
        if (fraction > 0 || random() % 4 == 0) text += "." + digits(random, fraction);
        // Exponents from -20 to 9, written without a plus sign.
        if (random() % 6 == 0) text += "E" + std::to_string(static_cast<int>(random() % 30) - 20);
        if (!check_value_text(text)) return;
    }
}

TEST(append_value_text, borders) {
    std::vector<std::string> texts = {
        "0",
        "-0",
        "0.000",
        ".5",
        "5.",
        "1",
        "10",
        "100000",
        "999999999999999",
        "9999999999999999",
        "999999999999.999",
        "99999999999.9999",
        "1000000000000",
        "999999999999",
        "0.00001",
        "0.000001",
        "0.0000001",
        "0.0000099999",
        "0.00000999999999999999",
        "123456789012.0625",
        "100000000000000.5",
        "0.1",
        "0.01",
        "0.001",
        "0.0001",
        "1E-22",
        "1E-23",
        "1234567890.12345",
        "1234567890.123456",
        "-4096.000000",
        "4095.999999",
        "2.5e-3",
        "1e0",
        "1.5E+3",
        "$FF",
        "sky1",
        "",
        "0.30000000000000004",
        "1e-400",
    };
    // For k = 3 these are 1000, 0.0001, 9999, 0.9999 and 9.999. At k = 15 the runs of nines have
    // 16 digits, one more than real_text keeps, so rounding carries through all of them.
    for (int k = 0; k <= 15; ++k) {
        std::string one = "1" + std::string(static_cast<std::size_t>(k), '0');
        texts.push_back(one);
        texts.push_back("0." + std::string(static_cast<std::size_t>(k), '0') + "1");
        texts.push_back(std::string(static_cast<std::size_t>(k + 1), '9'));
        texts.push_back("0." + std::string(static_cast<std::size_t>(k + 1), '9'));
        texts.push_back("9." + std::string(static_cast<std::size_t>(k), '9'));
    }
    // The result is not used, so one failing border does not hide the ones after it.
    for (const std::string& text : texts) check_value_text(text);
}

} // namespace
