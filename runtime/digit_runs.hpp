// Runs of digit characters measured eight bytes at a time, in plain 64-bit integer arithmetic.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// The eight bytes at p as one integer, the first byte lowest: the order in which the counts
// below read them holds on little-endian machines.
static_assert(std::endian::native == std::endian::little, "byte runs assume little-endian");
inline std::uint64_t eight_bytes_at(const char* p) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

constexpr std::uint64_t every_byte(std::uint8_t byte) {
    return 0x0101010101010101u * byte;
}

// The count of digit characters at the start of eight bytes, 0 to 8. A byte b is a digit when
// b < 0x80 and 0x30 <= b <= 0x39: with its top bit cleared, adding 0x50 sets the top bit exactly
// from 0x30 on and adding 0x46 exactly from 0x3A on, and no sum carries into the next byte.
inline int digit_run(std::uint64_t bytes) {
    std::uint64_t low = bytes & every_byte(0x7F);
    std::uint64_t digits = (low + every_byte(0x50)) & ~(low + every_byte(0x46)) & ~bytes;
    std::uint64_t others = ~digits & every_byte(0x80);
    return std::countr_zero(others) / 8; // 8 when all are digits: countr_zero(0) is 64
}

// The top bit of each byte set where the byte is no digit, exactly so up to the first such
// byte (those after it may be set either way), and always in the eighth byte. In few steps: a
// digit XOR "0" is 0 to 9, any other byte gets its top bit set by itself or by adding 0x76;
// adding may carry into the next byte, but only out of a byte that is no digit.
inline std::uint64_t first_non_digit_flags(std::uint64_t bytes) {
    std::uint64_t values = bytes ^ every_byte('0');
    return ((values + every_byte(0x76)) | (values | std::uint64_t{1} << 63)) & every_byte(0x80);
}

// The count of digit characters at the start of eight bytes for a run that the caller ends at
// 7 digits: 0 to 7, and 7 for eight digits, so the byte after the count may be a digit.
inline int short_digit_run(std::uint64_t bytes) {
    return std::countr_zero(first_non_digit_flags(bytes)) / 8;
}

// Past the digits that begin at p, looking at no byte from end on.
inline const char* skip_digits(const char* p, const char* end) {
    while (end - p >= 8) {
        int run = digit_run(eight_bytes_at(p));
        p += run;
        if (run < 8) return p;
    }
    while (p < end && static_cast<unsigned char>(*p - '0') <= 9) ++p;
    return p;
}
