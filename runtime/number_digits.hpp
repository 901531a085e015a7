// The decimal digits that real_text lays out, as the general steps and the shortcuts give them.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

// The digit blocks put the first character in the lowest byte, so that a block stored to memory
// reads in order; that holds on little-endian machines.
static_assert(std::endian::native == std::endian::little, "digit blocks assume little-endian");

// Up to sixteen characters, as a block of bytes.
using char_block = unsigned __int128;

// Digits d1 d2 ... d_count (the characters "0" to "9", d1 in the lowest byte of chars) that stand
// for the value 0.d1d2... * 10^point. The count is 1 to 15 and d1 is not "0"; the bytes of
// chars past the count are not part of the digits.
struct decimal_digits {
    char_block chars;
    int count;
    int point;
};

// The digits that the general steps give for a non-zero, finite magnitude, where plain integer
// and double arithmetic provably reproduce them: a whole magnitude below 10^15, or a magnitude
// from 2^-10 to below 2^63 that the steps scale with at most three multiplications by ten.
std::optional<decimal_digits> shortcut_digits(double magnitude);

// The digit characters of a whole number below 10^8, d1 in the lowest byte, and their count.
struct short_whole {
    std::uint64_t chars;
    int count;
};

// The digits of a whole magnitude from 1 to below 10^8, most coordinates: its text is these
// digits, the plain form of the digits shortcut_digits gives for it.
std::optional<short_whole> short_whole_digits(double magnitude);
