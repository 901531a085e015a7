// Code page 437 and UTF-8, both ways, on any bytes.
//
// Checked: a file name turned into UTF-8 comes back byte for byte and always has a code page 437
// spelling; screen text comes back too (NUL shows as a space); and any bytes taken as UTF-8 give
// no more bytes than they hold.
#include "cp437.hpp"
#include "fuzz_stop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = as_text(data, size);

    std::string name = cp437_name_utf8(bytes);
    FUZZ_CHECK(utf8_fits_cp437(name));
    FUZZ_CHECK(utf8_to_cp437(name) == bytes);

    std::string shown(bytes);
    for (char& c : shown)
        if (c == '\0') c = ' ';
    FUZZ_CHECK(utf8_to_cp437(cp437_screen_utf8(bytes)) == shown);

    std::string taken = utf8_to_cp437(bytes);
    FUZZ_CHECK(taken.size() <= bytes.size());
    if (utf8_fits_cp437(bytes)) FUZZ_CHECK(utf8_fits_cp437(cp437_name_utf8(taken)));
    return 0;
}
