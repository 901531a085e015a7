#include "cp437.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace std::string_literals;

namespace {

// The C library's iconv knows code page 437; it is the oracle for the letters above 0x7F.
std::string iconv_utf8(const std::string& bytes) {
    temp_dir folder;
    write_file(folder.file("in"), bytes);
    return shell_output("iconv -f CP437 -t UTF-8 < " + folder.file("in")).output;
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
        std::string spelled;
        EXPECT_TRUE(name_spelling(cp437_name_utf8(one), spelled)) << b;
        EXPECT_EQ(spelled, one) << b;
    }
}

// Each byte has one spelling on disk and each spelling one byte: no two names of code page 437
// share a name on disk, and a raw control byte on disk is no spelling of any.
TEST(cp437, names_are_spelled_one_to_one) {
    std::set<std::string> spellings;
    for (int b = 1; b < 256; ++b) {
        std::string name = cp437_name_utf8(std::string(1, static_cast<char>(b)));
        EXPECT_TRUE(spellings.insert(name).second) << b << " spelled as another byte is";
        bool printable = b >= 0x20 && b < 0x7F;
        EXPECT_EQ(name.size() == 1, printable) << b;
    }
    std::string spelled;
    for (int b = 1; b < 0x20; ++b)
        EXPECT_FALSE(name_spelling("a" + std::string(1, static_cast<char>(b)) + "b", spelled)) << b;
    EXPECT_FALSE(name_spelling("r\x7F", spelled));
    EXPECT_FALSE(name_spelling("caf\xE9", spelled));      // Latin-1, not UTF-8
    EXPECT_FALSE(name_spelling("level\u20132", spelled)); // an en dash
    EXPECT_TRUE(name_spelling("a\u263Ab\u2302", spelled));
    EXPECT_EQ(spelled, "a\001b\x7F");
    EXPECT_TRUE(name_spelling("", spelled));
    EXPECT_EQ(spelled, "");
}

// How a given answer fits, one to one: the first misfit decides, and says what it is.
TEST(cp437, given_answers_fit_one_to_one_or_name_their_misfit) {
    const struct {
        std::string given;
        answer_fit fit;
        std::string misfit;
        std::size_t length;
    } rows[] = {
        {"room", answer_fit::fits, "", 4},
        {"a\u263Ab", answer_fit::fits, "", 3},
        {"caf\u00E9", answer_fit::fits, "", 4},
        {"caf\xE9", answer_fit::not_utf8, "\xE9", 3},
        {"\xC3(", answer_fit::not_utf8, "\xC3", 0},
        {"level\u20132", answer_fit::lacking, "\u2013", 5},
        {"a\001b", answer_fit::control, "\x01", 1},
        {"\x1b[1A", answer_fit::control, "\x1b", 0},
        {"r\x7F", answer_fit::control, "\x7F", 1},
        {std::string("a\0b", 3), answer_fit::control, std::string(1, '\0'), 1},
        {"ro\rom", answer_fit::line_break, "\r", 2},
        {"ro\u266Aom", answer_fit::line_break, "\u266A", 2},
        {"\xE9\x01", answer_fit::not_utf8, "\xE9", 0}, // the first misfit
    };
    for (const auto& row : rows) {
        answer_check check = check_answer_text(row.given);
        EXPECT_EQ(check.fit, row.fit) << visible_bytes(row.given);
        EXPECT_EQ(check.misfit, row.misfit) << visible_bytes(row.given);
        EXPECT_EQ(check.length, row.length) << visible_bytes(row.given);
    }
}

TEST(cp437, screen_shows_pictures_but_keeps_cr_lf_bel) {
    EXPECT_EQ(cp437_screen_utf8("\xFE No input file.\r\n"), "\u25A0 No input file.\r\n");
    EXPECT_EQ(cp437_screen_utf8("\a\x01\x1A\x7F"), "\a\u263A\u2192\u2302");
    EXPECT_EQ(cp437_screen_utf8("\t"s), "\u25CB");
}

// On disk a control byte is its picture, never the raw byte: the raw byte would be a second
// spelling of the same name.
TEST(cp437, names_spell_control_bytes_as_pictures) {
    EXPECT_EQ(cp437_name_utf8("A\x01\x7F\x82"), "A\u263A\u2302\u00E9");
    EXPECT_EQ(cp437_name_utf8("\x07\x0D\x0A\x1B"), "\u2022\u266A\u25D9\u2190");
}

TEST(cp437, utf8_input) {
    EXPECT_EQ(utf8_to_cp437("r\u00E9sum\u00E9"), "r\x82sum\x82");
    EXPECT_EQ(utf8_to_cp437("\u20AC5"), "5");           // the euro sign is not in the code page
    EXPECT_EQ(utf8_to_cp437("\xE9t\xE9"), "\xE9t\xE9"); // Latin-1 bytes are taken as they are
    EXPECT_EQ(utf8_to_cp437("\xC0\x80"), "\xC0\x80");   // an overlong NUL is no character
    std::string spelled;
    EXPECT_FALSE(name_spelling("\u20AC", spelled));
    EXPECT_FALSE(name_spelling("\xE9", spelled));
    EXPECT_TRUE(name_spelling("\u00C7a \u25A0", spelled));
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
