// The two roundings of a coordinate done on its digits, for the fast stages that write a
// coordinate's text from its field's own digits: making a whole number even, and rounding to a
// whole number with ties to even.
#pragma once

#include "digit_runs.hpp"

#include <cstdint>

// The digits of a whole number w, the first in the lowest byte, with its last digit at byte
// last, made even as make_even makes w: halved, its fraction dropped toward zero, doubled.
// Why the digits give it: for |w| < 2^53 (every whole number of at most 15 digits) w * 0.5 is
// exact, integer_part drops the half of an odd w toward zero and doubling is exact, so |w| loses
// 1 when it is odd and stays when it is even. In digits an odd last digit goes down by one, which
// never borrows; the digits are 0x30 to 0x39, so clearing the lowest bit of the last does it.
// The sign stays: 1 gives 0, and -1 gives -0, which real_text writes "0" without a sign, as the
// caller does. (A last of -1, a field without digits that the caller turns away, clears a bit of
// byte 7.)
constexpr std::uint64_t made_even(std::uint64_t digits, int last) {
    return digits & ~(std::uint64_t{1} << ((8 * last) & 63));
}

// True when round_whole takes the magnitude of a decimal of at most 15 digits up to the next
// whole number: last_whole is its last whole digit, and fraction its count fraction digits (0 to
// 14), which a space follows. Reads no byte from eight past the space on.
// Why the digits give it: let q be the whole digits' integer, r the fraction digits' integer, F
// their count, and h = 5 * 10^(F-1), so that the field's value x rounds from v = q + r * 10^-F.
// For F = 0, x is the whole number q. Otherwise q + 1/2 is a double (q < 10^15 < 2^52), and v
// lies at least 10^-F from it unless r = h. The doubles around q + 1/2 are spaced at most
// (q + 1) * 2^-52, below 10^(15-F) * 2^-52 < 0.23 * 10^-F, so rounding v to a double cannot
// reach or cross q + 1/2 when r != h: r < h gives q <= |x| < q + 1/2 and round_whole gives q;
// r > h gives q + 1/2 < |x| <= q + 1 and q + 1. For r = h, v = q + 1/2 is exact and the tie goes
// to the even one of q and q + 1. The sign is that of x. In digits: the first fraction digit
// above 5, or 5 with a non-zero digit after it or an odd last whole digit, goes up; anything
// else stays. Without fraction digits the space stands first, which is below "5".
inline bool rounds_up(char last_whole, const char* fraction, int count) {
    char first = fraction[0];
    if (first != '5') return first > '5';
    // The digits after the 5, at most 13, compared with "0" eight at a time; the second eight
    // count only when there are more than eight.
    const char* rest = fraction + 1;
    auto rest_count = static_cast<unsigned>(count - 1);
    std::uint64_t first_eight = eight_bytes_at(rest) ^ every_byte('0');
    if (rest_count < 8) first_eight &= (std::uint64_t{1} << (8 * rest_count)) - 1;
    bool up = first_eight != 0 || (last_whole & 1) != 0; // "0" is 0x30: odd digits are odd
    if (rest_count > 8) {
        std::uint64_t next_eight = eight_bytes_at(rest + 8) ^ every_byte('0');
        up |= (next_eight & ((std::uint64_t{1} << (8 * (rest_count - 8))) - 1)) != 0;
    }
    return up;
}
