// Runs of digit characters measured eight bytes at a time in 64-bit integer arithmetic, and the
// digits among sixteen bytes marked at once, with SSE2 where the machine has it.
// SWAR digit tests (SIMD within a register): one 64-bit sum or mask tests eight bytes at once.
#pragma once

#include "simd.hpp"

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

// The top bit of each byte set exactly where the byte is no digit, in every one of the eight. A
// byte b is a digit when b < 0x80 and 0x30 <= b <= 0x39: with its top bit cleared, adding 0x50
// sets the top bit exactly from 0x30 on and adding 0x46 exactly from 0x3A on, and no sum carries
// into the next byte.
inline std::uint64_t non_digit_flags(std::uint64_t bytes) {
    std::uint64_t low = bytes & every_byte(0x7F);
    std::uint64_t digits = (low + every_byte(0x50)) & ~(low + every_byte(0x46)) & ~bytes;
    return ~digits & every_byte(0x80);
}

// The count of digit characters at the start of eight bytes, 0 to 8.
inline int digit_run(std::uint64_t bytes) {
    return std::countr_zero(non_digit_flags(bytes)) / 8; // 8 when all are digits
}

// The top bit of each byte set where the byte is no digit, exactly so up to the first such
// byte (those after it may be set either way), and always in the eighth byte. In few steps: a
// digit XOR "0" is 0 to 9, any other byte gets its top bit set by itself or by adding 0x76;
// adding may carry into the next byte, but only out of a byte that is no digit.
inline std::uint64_t first_non_digit_flags(std::uint64_t bytes) {
    std::uint64_t values = bytes ^ every_byte('0');
    return ((values + every_byte(0x76)) | (values | std::uint64_t{1} << 63)) & every_byte(0x80);
}

// The top bits of the eight bytes as eight bits, byte i to bit i: the product of the byte's bit
// 8i and the factor's bit 7 + 7(7 - i) lands at 56 + i, and no two products meet or carry.
inline unsigned top_bits(std::uint64_t flags) {
    return static_cast<unsigned>(((flags >> 7) * 0x0102040810204080u) >> 56);
}

// The sixteen bytes at p, bit i set where byte i is no digit, by 64-bit arithmetic.
inline unsigned non_digit_mask_scalar(const char* p) {
    return top_bits(non_digit_flags(eight_bytes_at(p))) |
           top_bits(non_digit_flags(eight_bytes_at(p + 8))) << 8;
}

#ifdef HAVE_SSE2
// The same with SSE2: adding 0x46 takes the digits to 0x76 to 0x7F, the largest bytes as signed
// numbers, and every other byte below 0x76.
inline unsigned non_digit_mask_sse2(const char* p) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(0x46));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(moved, _mm_set1_epi8(0x76))));
}
#endif

// The sixteen bytes at p, bit i set where byte i is no digit; the SSE2 way where there is one.
inline unsigned non_digit_mask(const char* p) {
#ifdef HAVE_SSE2
    return non_digit_mask_sse2(p);
#else
    return non_digit_mask_scalar(p);
#endif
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
