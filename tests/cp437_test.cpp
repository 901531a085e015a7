#include "cp437.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace std::string_literals;

namespace {

// The C library's iconv knows code page 437; it is the oracle for the letters above 0x7F.
std::string iconv_utf8(const std::string& bytes) {
    temp_dir folder;
    write_file(folder.file("in"), bytes);
    FILE* pipe = popen(("iconv -f CP437 -t UTF-8 < " + folder.file("in")).c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

TEST(cp437, upper_half_agrees_with_iconv) {
    std::string upper;
    for (int b = 0x80; b < 0x100; ++b) upper += static_cast<char>(b);
    std::string expected = iconv_utf8(upper);
    if (expected.empty()) GTEST_SKIP() << "iconv without CP437";
    EXPECT_EQ(cp437_screen_utf8(upper), expected);
    EXPECT_EQ(cp437_name_utf8(upper), expected);
}

TEST(cp437, every_byte_comes_back) {
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8_to_cp437(cp437_screen_utf8(one)), one) << b;
        EXPECT_EQ(utf8_to_cp437(cp437_name_utf8(one)), one) << b;
        EXPECT_TRUE(utf8_fits_cp437(cp437_name_utf8(one))) << b;
    }
}

TEST(cp437, screen_shows_pictures_but_keeps_cr_lf_bel) {
    EXPECT_EQ(cp437_screen_utf8("\xFE No input file.\r\n"), "\u25A0 No input file.\r\n");
    EXPECT_EQ(cp437_screen_utf8("\a\x01\x1A\x7F"), "\a\u263A\u2192\u2302");
    EXPECT_EQ(cp437_screen_utf8("\t"s), "\u25CB");
}

TEST(cp437, names_keep_control_bytes) {
    EXPECT_EQ(cp437_name_utf8("A\x01\x7F\x82"), "A\x01\x7F\u00E9");
}

TEST(cp437, utf8_input) {
    EXPECT_EQ(utf8_to_cp437("r\u00E9sum\u00E9"), "r\x82sum\x82");
    EXPECT_EQ(utf8_to_cp437("\u20AC5"), "5");           // the euro sign is not in the code page
    EXPECT_EQ(utf8_to_cp437("\xE9t\xE9"), "\xE9t\xE9"); // Latin-1 bytes are taken as they are
    EXPECT_EQ(utf8_to_cp437("\xC0\x80"), "\xC0\x80");   // an overlong NUL is no character
    EXPECT_FALSE(utf8_fits_cp437("\u20AC"));
    EXPECT_FALSE(utf8_fits_cp437("\xE9"));
    EXPECT_TRUE(utf8_fits_cp437("\u00C7a \u25A0"));
}

// The lead bytes of the shortest forms up to U+10FFFF and nothing else: the keyboard and piped
// answers wait for as many bytes as this says.
TEST(cp437, utf8_length_of_each_first_byte) {
    struct row {
        int from, to, length;
    };
    const row rows[] = {{0x00, 0x7F, 1}, {0x80, 0xBF, 0}, {0xC0, 0xC1, 0}, {0xC2, 0xDF, 2},
                        {0xE0, 0xEF, 3}, {0xF0, 0xF4, 4}, {0xF5, 0xFF, 0}};
    for (const row& r : rows)
        for (int b = r.from; b <= r.to; ++b)
            EXPECT_EQ(utf8_length(static_cast<unsigned char>(b)), r.length) << b;
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(is_utf8_continuation(static_cast<unsigned char>(b)), b >= 0x80 && b <= 0xBF) << b;
    // The decoder agrees: a lead byte it rejects gives no character whatever follows.
    EXPECT_EQ(utf8_to_cp437("\xC1\xBF"), "\xC1\xBF");
    EXPECT_EQ(utf8_to_cp437("\xF5\x80\x80\x80"), "\xF5\x80\x80\x80");
    EXPECT_EQ(utf8_to_cp437("\xC2\xA0"), "\xFF");
}

} // namespace
