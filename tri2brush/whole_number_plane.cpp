// Why no byte from 16 past the line's end on is read: each field's eight bytes are read where
// the field begins, and its count stops at the first byte that is no digit, so a field that
// begins within the line (or right at its end) ends there too, and the next begins at most one
// byte past the end. A field that begins past the end begins at a space, counts no byte, and the
// next begins one byte later. So the ninth field begins at most 8 bytes past the end, and its
// eight bytes end at most 16 past it.
#include "whole_number_plane.hpp"

#include "digits_value.hpp"
#include "field_text.hpp"

#include <cstdint>
#include <cstring>

char* whole_number_plane_text(std::string_view line, char* out, bool make_even,
                              coordinate_digits& digits) {
    if (line.size() < 17) return nullptr; // nine fields and eight spaces
    // The first field is judged alone: a line of decimals is turned away there, before the rest
    // is looked at.
    whole_number_piece f = whole_number_text(line.data(), out, make_even);
    if (f.refused) return nullptr;
    digits.words[0] = f.digits;
    digits.signs[0] = f.sign;
    bool refused = false;
    // Unrolled, so that each field's steps are its own and the corners' ends fall in place.
#pragma GCC unroll 8
    for (int n = 1; n < 9; ++n) {
        if (n == 3 || n == 6) {
            std::memcpy(f.out - 1, " ) ( ", 5); // in place of the space after the corner
            f.out += 4;
        }
        f = whole_number_text(f.next, f.out, make_even);
        refused |= f.refused;
        digits.words[n] = f.digits;
        digits.signs[n] = f.sign;
    }
    if (refused) return nullptr;
    digits.words[9] = 0;
    digits.signs[9] = 0;
    digits.fields_end = f.next - 1;
    digits.usable = true;
    digits.fraction_digits = 0;
    return f.out - 1; // the space after the ninth field is no part of the text
}
