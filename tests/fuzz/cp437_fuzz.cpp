// Code page 437 and UTF-8, both ways, on any bytes.
//
// Checked: a file name turned into UTF-8 comes back byte for byte and, without a NUL, has that
// code page 437 spelling and no other: a name on disk that spells a name is that name's one
// spelling; screen text comes back too (NUL shows as a space); any bytes taken as UTF-8 give
// no more bytes than they hold; text the user gave, made fit to show, is UTF-8 without a control
// character (C0, DEL or C1); and a given answer that fits code page 437 is taken whole, one byte
// for each character, without a line break, as the name it spells.
#include "cp437.hpp"
#include "fuzz_stop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = as_text(data, size);

    std::string name = cp437_name_utf8(bytes);
    std::string spelled;
    FUZZ_CHECK(name_spelling(name, spelled) == (bytes.find('\0') == std::string_view::npos));
    if (bytes.find('\0') == std::string_view::npos) FUZZ_CHECK(spelled == bytes);
    FUZZ_CHECK(utf8_to_cp437(name) == bytes);
    if (name_spelling(bytes, spelled)) FUZZ_CHECK(cp437_name_utf8(spelled) == bytes);

    std::string shown(bytes);
    for (char& c : shown)
        if (c == '\0') c = ' ';
    FUZZ_CHECK(utf8_to_cp437(cp437_screen_utf8(bytes)) == shown);

    std::string taken = utf8_to_cp437(bytes);
    FUZZ_CHECK(taken.size() <= bytes.size());

    std::string given = given_text_utf8(bytes);
    for (std::size_t i = 0; i < given.size(); ++i) {
        auto b = static_cast<unsigned char>(given[i]);
        FUZZ_CHECK(b >= 0x20 && b != 0x7F);
        // A C1 control in UTF-8 is 0xC2 followed by 0x80 to 0x9F.
        FUZZ_CHECK(!(b == 0xC2 && i + 1 < given.size() &&
                     static_cast<unsigned char>(given[i + 1]) < 0xA0));
    }
    FUZZ_CHECK(utf8_to_cp437(given).size() <= given.size());

    answer_check check = check_answer_text(bytes);
    if (check.fit == answer_fit::fits) {
        FUZZ_CHECK(check.length == taken.size());
        FUZZ_CHECK(taken.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(name_spelling(bytes, spelled) && spelled == taken);
    } else {
        FUZZ_CHECK(!check.misfit.empty() && bytes.find(check.misfit) != std::string_view::npos);
    }
    return 0;
}
