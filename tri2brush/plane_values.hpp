// The value of a run of decimal digits, for the coordinates of the planes tri2brush writes: eight
// digits are combined at once in 64-bit arithmetic, no byte looked at alone.
#pragma once

#include "digit_runs.hpp"

#include <cstdint>

// The value of the first count (1 to 8) of eight digits held as the byte values 0 to 9, the
// first, in the lowest byte, the most significant; the bytes after them do not count.
// Why it gives the value: shifted up so that the count digits are the last bytes and zeros lead,
// the bytes b0 (most significant) to b7 are digits. Times 2561 = 10 * 256 + 1, byte k of the
// product is b(k) + 10 b(k-1), below 100, so nothing is carried: byte 2i + 1 is the pair
// 10 b(2i) + b(2i+1), and moved down by a byte, bytes 0, 2, 4 and 6 hold the pairs p0 to p3. Of
// the two products
// after it, the first puts 10^6 p0 + 100 p2 and the second 10^4 p1 + p3 in the upper 32 bits,
// while the lower 32 hold 100 p0 and p1, which carry nothing into them: the upper 32 bits are
// the value, below 10^8.
inline std::uint64_t value_of_digits(std::uint64_t digits, int count) {
    std::uint64_t d = digits << ((64 - 8 * count) & 63);
    d = d * 2561 >> 8;
    return ((d & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32)) +
            ((d >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32))) >>
           32;
}

// The written digits of the nine coordinates of a plane line, as the fast stages leave them for
// the plane's shape: each coordinate's whole digits right-aligned in eight bytes, the last digit
// the highest byte, zero bytes or a "-" before them; its fraction digits alike, with their
// count; and a mask of all ones for a negative coordinate. Usable when every coordinate has at
// most eight digits before its point and at most eight after it.
struct coordinate_digits {
    std::uint64_t words[10];     // the whole digits; the tenth, 0, pads the last pair
    std::uint64_t fractions[10]; // the fraction digits, when some coordinate has a fraction; the
                                 // tenth "0" in its highest byte, the rest 0
    std::int64_t signs[10];
    int fraction_counts[9];
    // The count of fraction digits every coordinate has, 0 for whole numbers; -1 when the counts
    // differ. A file's decimals mostly have one count, and the values then take fewer steps.
    int fraction_digits;
    bool usable;
    bool more_fields; // more follows the ninth field in the line
};

// How the values of a plane's coordinates came out of its digits.
enum class plane_values {
    unusable, // not made: the plane is read from its text
    small,    // whole numbers below small_plane_limit (plane_geometry.hpp)
    middle,   // whole numbers of the unit below middle_plane_limit
};
// The values of the nine coordinates over a common 10^-F, F the most fraction digits their
// written form has (0 for whole numbers), and that exponent -F: the unit kept_plane asks for
// (fractions that end in zeros are written without them). Unusable when one would reach
// middle_plane_limit over the unit of the fields' most fraction digits; the values mean nothing
// then.
plane_values coordinate_values_of(const coordinate_digits& digits, std::int64_t (&values)[10],
                                  int& exponent);
