// Why a field's bytes are its coordinate's text. The field is an optional "-" and digits, 7
// bytes at most, the first digit not "0" unless it stands alone, and "-0" is not one. The scan
// reads the whole number w, |w| < 10^7, exactly (no exponent letter follows, the space ends it), so
// text_value is w; round_whole keeps a whole number, and so keep_decimals changes nothing; and
// real_text of a whole number below 10^12 is "0" for zero, else its digits, "-" first for a
// negative one: the field's own bytes. Making even is made_even (digit_rounding.hpp) on the
// digits, which turns "1" into "0" and "-1" into -0, written "0".
//
// Why no byte from 16 past the line's end on is read: each field's eight bytes are read where
// the field begins, and its count stops at the first byte that is no digit, so a field that
// begins within the line (or right at its end) ends there too, and the next begins at most one
// byte past the end. A field that begins past the end begins at a space, counts no byte, and the
// next begins one byte later. So the ninth field begins at most 8 bytes past the end, and its
// eight bytes end at most 16 past it.
#include "whole_number_plane.hpp"

#include "digit_rounding.hpp"
#include "digit_runs.hpp"
#include "digits_value.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// One field copied: where the next field begins, where the text goes on, whether the field is
// not of the shape taken, and the digits written, right-aligned, with the mask of their sign
// (digits_value.hpp).
struct field_copy {
    const char* next;
    char* out;
    bool refused;
    std::uint64_t digits;
    std::int64_t sign;
};

// The field at p, and the space after it, put at out. Always inlined: nine calls of it make the
// line, and as a call it costs a quarter more per line; the compiler stops inlining it on its own
// once the conversion it is folded into grows.
[[gnu::always_inline]] inline field_copy copy_field(const char* p, char* out, bool make_even) {
    std::uint64_t bytes = eight_bytes_at(p);
    // The bytes before the first that is no digit, a "-" first counted as one, 7 at most, so
    // that the space after the field is among the eight bytes. The sign is looked at beside
    // the count, not before it.
    std::uint64_t negative = (bytes & 0xFF) == '-' ? 1 : 0;
    // A "-" is no digit: its top bit is set, and cleared here.
    std::uint64_t others = first_non_digit_flags(bytes) ^ negative << 7;
    auto length = static_cast<unsigned>(std::countr_zero(others) / 8);
    // A first digit from 1 to 9 (so at least one digit), or the field "0" alone; and a space
    // after the field.
    auto first = static_cast<unsigned char>(p[negative]);
    bool refused = p[length] != ' ';
    if (static_cast<unsigned char>(first - '1') >= 9)
        refused |= (bytes & 0xFFFF) != ('0' | ' ' << 8);
    unsigned written = length;
    std::uint64_t minus = negative;
    if (make_even) {
        bytes = made_even(bytes, static_cast<int>(length) - 1);
        if (negative && length == 2 && first == '1') { // -1 made even is -0: "0"
            bytes >>= 8;
            written = 1;
            minus = 0;
        }
    }
    std::memcpy(out, &bytes, 8); // the field, the space after it, and bytes written over later
    // The written bytes shifted up to the top, the "-" among them: the bytes after the field go.
    // (By 64 - 8 * written, as -8 * written modulo 64, which takes fewer steps: written_digits.)
    std::uint64_t digits = bytes << ((0u - 8 * written) & 63);
    return {p + 1 + length, out + 1 + written, refused, digits, -static_cast<std::int64_t>(minus)};
}

} // namespace

char* whole_number_plane_text(std::string_view line, char* out, bool make_even,
                              coordinate_digits& digits) {
    if (line.size() < 17) return nullptr; // nine fields and eight spaces
    // The first field is judged alone: a line of decimals is turned away there, before the rest
    // is looked at.
    field_copy f = copy_field(line.data(), out, make_even);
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
        f = copy_field(f.next, f.out, make_even);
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
