#include "plane_text.hpp"

#include "field_text.hpp"

#include <cstring>

// Why no byte from 17 past the line's end on is read: a field that begins within the line ends
// at a space no later than the one right after the line, so the next begins at most one byte past
// the end; a missing field begins there, at a space, which no fixed-point field does. The text
// of a field reads at most sixteen bytes from where the field begins, or from its digits, and
// eight past the space after it (coordinate_text.hpp).
namespace {

// The plane under one value of keep_decimals.
[[gnu::always_inline]] inline char* plane_text(std::string_view line, char* out, bool make_even,
                                               bool keep_decimals, coordinate_digits& digits) {
    const char* field = line.data();
    bool usable = true;
    // The fraction counts ORed and ANDed: equal exactly when every count is the same.
    int counts_any = 0, counts_all = -1;
#pragma GCC unroll 9
    for (int n = 0; n < 9; ++n) {
        coordinate_piece piece = fixed_point_text(field, out, make_even, keep_decimals);
        if (!piece.text_end) return nullptr;
        digits.words[n] = piece.digits;
        digits.signs[n] = -static_cast<std::int64_t>(piece.negative);
        usable &= piece.usable;
        if (keep_decimals) { // rounded coordinates have no fraction
            digits.fractions[n] = piece.fraction;
            digits.fraction_counts[n] = piece.fraction_count;
            counts_any |= piece.fraction_count;
            counts_all &= piece.fraction_count;
        }
        field = piece.field_end + 1;
        out = piece.text_end;
        if (n == 8) break;
        // A space, or after the last coordinate of a corner the end of that corner and the
        // start of the next.
        std::memcpy(out, " ) ( ", 5);
        out += n == 2 || n == 5 ? 5 : 1;
    }
    digits.fields_end = field - 1;
    digits.words[9] = 0;
    digits.fractions[9] = std::uint64_t{'0'} << 56; // a last digit 0, which sets no unit
    digits.signs[9] = 0;
    digits.usable = usable;
    digits.fraction_digits = !keep_decimals ? 0 : counts_any == counts_all ? counts_any : -1;
    return out;
}

// The plane with the decimals kept, in a loop of its own: the steps of a kept field folded into
// the loop of the rounded ones make the rounded ones slower. Making even changes no kept field.
[[gnu::noinline]] char* kept_plane_text(std::string_view line, char* out,
                                        coordinate_digits& digits) {
    return plane_text(line, out, false, true, digits);
}

} // namespace

char* fixed_point_plane_text(std::string_view line, char* out, bool make_even, bool keep_decimals,
                             coordinate_digits& digits) {
    if (keep_decimals) return kept_plane_text(line, out, digits);
    return plane_text(line, out, make_even, false, digits);
}
