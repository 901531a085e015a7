// The marks of the bytes that are no digit, sixteen at a time, by 64-bit arithmetic and by SSE2,
// against a byte-by-byte look: every byte value at every place, and seeded random blocks rich in
// digits and the bytes around them.
#include "digit_runs.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

unsigned non_digit_mask_by_rule(const unsigned char* bytes) {
    unsigned mask = 0;
    for (int i = 0; i < 16; ++i)
        if (bytes[i] < '0' || bytes[i] > '9') mask |= 1u << i;
    return mask;
}

void expect_all_ways_agree(const unsigned char* bytes) {
    char block[16];
    std::memcpy(block, bytes, 16);
    unsigned expected = non_digit_mask_by_rule(bytes);
    ASSERT_EQ(non_digit_mask_scalar(block), expected);
#ifdef HAVE_SSE2
    ASSERT_EQ(non_digit_mask_sse2(block), expected);
#endif
    ASSERT_EQ(non_digit_mask(block), expected);
}

TEST(non_digit_mask, marks_every_byte_value_at_every_place) {
    for (int place = 0; place < 16; ++place) {
        for (int filler : {'5', ' ', '0', '9'}) {
            for (int value = 0; value < 256; ++value) {
                unsigned char bytes[16];
                std::memset(bytes, filler, 16);
                bytes[place] = static_cast<unsigned char>(value);
                expect_all_ways_agree(bytes);
            }
        }
    }
}

TEST(non_digit_mask, marks_random_blocks) {
    // The digits, their neighbours "/" and ":", the bytes 0x30 and 0x39 with the top bit set,
    // and the bytes that end fields.
    static const unsigned char pool[] = {'0',  '1', '5', '9', '/',  ':',  0xB0, 0xB9, 0xBA,
                                         0xAF, ' ', '.', '-', 0x00, 0xFF, 0x7F, 0x80};
    std::mt19937_64 random(7301);
    for (int i = 0; i < 200000; ++i) {
        unsigned char bytes[16];
        for (unsigned char& b : bytes)
            b = random() % 3 ? pool[random() % sizeof pool] : static_cast<unsigned char>(random());
        expect_all_ways_agree(bytes);
    }
}

} // namespace
