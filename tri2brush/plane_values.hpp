// The values of the coordinates of a plane line, exactly as the MAP file holds them, for the
// checks of the plane's shape: made from the digits a fast path of the plane text left, or read
// from the text written.
#pragma once

#include "powers_of_ten.hpp"

#include <cstdint>
#include <string_view>

// 10^n, n from 0 to 18, as a signed number.
inline std::int64_t power_of_ten(int n) {
    return static_cast<std::int64_t>(powers_of_ten[n]);
}

// A coordinate as written: mantissa * 10^exponent. Every coordinate tri2brush writes has at most
// 15 significant digits, so the mantissa holds it exactly.
struct written_number {
    std::int64_t mantissa;
    int exponent;
};

// The magnitudes below which a plane's coordinates, whole numbers of its unit, take the small
// way (64-bit arithmetic throughout, unit 1 only) and the middle way (128 bits, any unit).
inline constexpr std::int64_t small_plane_limit = std::int64_t{1} << 19;
inline constexpr std::int64_t middle_plane_limit = std::int64_t{1} << 40;

// The written digits of a plane's nine coordinates, as the fast paths leave them: each
// coordinate's whole digits and its fraction digits right-aligned in eight bytes, its last digit
// the highest byte, zero bytes or a "-" before them. Usable when every coordinate has at most
// eight digits before its point and at most eight after it.
struct coordinate_digits {
    std::uint64_t words[10];     // the whole digits; the tenth, 0, pads the last pair
    std::uint64_t fractions[10]; // the fraction digits, when some coordinate has a fraction; the
                                 // tenth "0" in its highest byte, the rest 0
    std::int64_t signs[10];      // all ones for a negative coordinate, else 0
    int fraction_counts[9];
    // The count of fraction digits every coordinate has, 0 for whole numbers; -1 when the counts
    // differ. A file's decimals mostly have one count, and the values then take fewer steps.
    int fraction_digits;
    bool usable;
    bool more_fields; // more follows the ninth field in the line
};

// How the values of a plane's coordinates came out of its digits.
enum class digit_values {
    unusable, // not made: the plane is read from its text
    small,    // whole numbers below small_plane_limit
    middle,   // whole numbers of the unit below middle_plane_limit
};
// The values of the nine coordinates over 10^exponent, the finest unit their written form needs
// (fractions that end in zeros are written without them); the values mean nothing when unusable,
// as when one would reach middle_plane_limit.
digit_values coordinate_values_of(const coordinate_digits& digits, std::int64_t (&values)[10],
                                  int& exponent);

// The value of a coordinate's text as real_text writes it: an optional "-", digits with an
// optional point among them, and an optional exponent part "E" with its sign and digits.
written_number read_written_number(std::string_view text);
// The nine coordinates of the corners' text of a plane line, "x1 y1 z1 ) ( x2 y2 z2 ) ( x3 y3
// z3" followed by a space, each as read_written_number reads it; reads up to eight bytes past
// that space.
void read_plane_coordinates(const char* text, written_number (&coordinates)[9]);
