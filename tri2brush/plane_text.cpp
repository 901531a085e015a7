// The text of one plane line: the fast paths, which make it at the output room from the fields'
// own digits, and the rule, which prints it coordinate by coordinate.
//
// A line handed to a fast path is first copied where line_slack spaces follow it, so that the
// field steps may read eight and sixteen bytes at a time; the two paths then read no byte from
// 17 past the line's end on:
// - whole numbers: each field's eight bytes are read where the field begins, and its count stops
//   at the first byte that is no digit, so a field that begins within the line (or right at its
//   end) ends there too, and the next begins at most one byte past the end. A field that begins
//   past the end begins at a space, counts no byte, and the next begins one byte later. So the
//   ninth field begins at most 8 bytes past the end, and its eight bytes end at most 16 past it.
// - fixed-point fields: a field that begins within the line ends at a space no later than the
//   one right after the line, so the next begins at most one byte past the end; a missing field
//   begins there, at a space, which no fixed-point field does. The text of a field reads at most
//   sixteen bytes from where the field begins, or from its digits, and eight past the space after
//   it (field_text.cpp).
#include "plane_text.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "digit_runs.hpp"
#include "field_text.hpp"
#include "number_text.hpp"
#include "plane_text_internal.hpp"
#include "plane_values.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr print_target map_file = to_channel(output_channel);

// The texture name, its two offsets, its rotation and its two scales: the same on every plane.
constexpr std::string_view texture_text = "sky1 0 0 0 1.000000 1.000000";

// What follows the last coordinate of a plane line, " ) ", the texture text and CR LF, with
// zeros after it: the fast path copies it in three blocks (the compiler may copy 34 bytes at
// once with a string instruction that is slow to start).
constexpr std::size_t plane_end_size = 3 + texture_text.size() + 2;
constexpr std::array<char, 40> plane_end = [] {
    std::array<char, 40> bytes{};
    std::string_view(" ) ").copy(bytes.data(), 3);
    texture_text.copy(bytes.data() + 3, texture_text.size());
    std::string_view("\r\n").copy(bytes.data() + 3 + texture_text.size(), 2);
    return bytes;
}();
static_assert(plane_end_size <= plane_end.size());
// The plane line of a fast path: "( ", the coordinates, the end.
static_assert(2 + std::max(whole_number_plane_room, fixed_point_plane_room) + plane_end.size() <=
              output_room_size);

// The line as the fast paths read it, with line_slack spaces after it, put eight at a time.
char padded_line[longest_line + line_slack];
static_assert(line_slack % 8 == 0);

} // namespace

char* plane_text_fast(std::string_view line, char* out, coordinate_digits& digits) {
    // Longer lines than the channel gives are left to the rule.
    if (line.size() > longest_line) return nullptr;
    std::memcpy(padded_line, line.data(), line.size());
    // Eight spaces at a time: the compiler may turn a memset into a string instruction that is
    // slow to start.
    std::uint64_t spaces = every_byte(' ');
    for (std::size_t at = 0; at < line_slack; at += 8)
        std::memcpy(padded_line + line.size() + at, &spaces, 8);
    std::memcpy(out, "( ", 2);
    std::string_view padded(padded_line, line.size());
    char* end = whole_number_plane_text(padded, out + 2, make_even, digits);
    if (!end) end = fixed_point_plane_text(padded, out + 2, make_even, keep_decimals, digits);
    if (!end) return nullptr;
    std::memcpy(end, plane_end.data(), 16);
    std::memcpy(end + 16, plane_end.data() + 16, 16);
    std::memcpy(end + 32, plane_end.data() + 32, 8);
    return end + plane_end_size;
}

void plane_text_by_rule(std::string_view line, written_number (&coordinates)[9]) {
    // Each coordinate from its own field and its text printed on its own.
    for (int corner = 0; corner < 3; ++corner) {
        print_text(map_file, "( ");
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0) print_char(map_file, ' ');
            auto n = static_cast<std::int16_t>(3 * corner + axis);
            std::string text = real_text(coordinate(line, n));
            print_text(map_file, text);
            coordinates[n] = read_written_number(text);
        }
        print_text(map_file, " ) ");
    }
    print_line(map_file, texture_text);
}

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
    digits.more_fields = f.next - 1 != line.data() + line.size();
    digits.usable = true;
    digits.fraction_digits = 0;
    return f.out - 1; // the space after the ninth field is no part of the text
}

namespace {

// The plane under one value of keep_decimals.
[[gnu::always_inline]] inline char* fixed_point_plane(std::string_view line, char* out,
                                                      bool make_even, bool keep_decimals,
                                                      coordinate_digits& digits) {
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
    digits.more_fields = field - 1 != line.data() + line.size();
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
    return fixed_point_plane(line, out, false, true, digits);
}

} // namespace

char* fixed_point_plane_text(std::string_view line, char* out, bool make_even, bool keep_decimals,
                             coordinate_digits& digits) {
    if (keep_decimals) return kept_plane_text(line, out, digits);
    return fixed_point_plane(line, out, make_even, false, digits);
}
