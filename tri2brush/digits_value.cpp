// The values of the digit words two at a time with SSE2, one at a time elsewhere.
//
// Why the SSE2 steps give the values: subtracting "0" with saturation makes each digit 0 to 9
// and each zero byte or "-" 0. In every 16-bit lane the low byte is the more significant digit
// of a pair: ten times it plus the high byte is the pair, below 100. pmaddwd takes the lanes two
// by two, a hundred times the first plus the second: four digits, below 10^4, in each 32-bit
// lane, the more significant first. pmuludq multiplies the first of each 64-bit lane's two by
// 10^4 and the second is added: the eight digits' value. The mask m turns v into (v ^ m) - m,
// which is -v for a mask of all ones and v for 0.
#include "digits_value.hpp"

#include "plane_geometry.hpp"
#include "powers_of_ten.hpp"
#include "simd.hpp"

#include <algorithm>

namespace {

// The unsigned values of ten words, the masks applied when signs is given.
void values_of_words(const std::uint64_t* words, const std::int64_t* signs, std::int64_t* out) {
#ifdef HAVE_SSE2
    const __m128i zero_digit = _mm_set1_epi8('0');
    const __m128i low_bytes = _mm_set1_epi16(0x00FF);
    const __m128i ten = _mm_set1_epi16(10);
    const __m128i hundred_and_one = _mm_set1_epi32(0x00010064);
    const __m128i ten_thousand = _mm_set1_epi64x(10000);
    for (int n = 0; n < 10; n += 2) {
        __m128i d =
            _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + n)), zero_digit);
        __m128i pairs =
            _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, low_bytes), ten), _mm_srli_epi16(d, 8));
        __m128i fours = _mm_madd_epi16(pairs, hundred_and_one);
        __m128i v = _mm_add_epi64(_mm_mul_epu32(fours, ten_thousand), _mm_srli_epi64(fours, 32));
        if (signs) {
            __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(signs + n));
            v = _mm_sub_epi64(_mm_xor_si128(v, m), m);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), v);
    }
#else
    for (int n = 0; n < 10; ++n) {
        // The digits as byte values, the zero bytes and a "-" made 0.
        std::uint64_t word = words[n], d = 0;
        for (int b = 0; b < 8; ++b) {
            std::uint64_t byte = word >> (8 * b) & 0xFF;
            d |= (byte >= '0' ? byte - '0' : 0) << (8 * b);
        }
        auto v = static_cast<std::int64_t>(value_of_digits(d, 8));
        out[n] = signs ? (v ^ signs[n]) - signs[n] : v;
    }
#endif
}

} // namespace

bool coordinate_values_of(const coordinate_digits& digits, std::int64_t (&values)[10],
                          int& exponent) {
    if (!digits.decimals) {
        values_of_words(digits.words, digits.signs, values);
        exponent = 0;
        return true;
    }
    std::int64_t whole[10], fraction[10];
    values_of_words(digits.words, nullptr, whole);
    values_of_words(digits.fractions, nullptr, fraction);
    int finest = 0;
    for (int n = 0; n < 9; ++n) finest = std::max(finest, digits.fraction_counts[n]);
    bool fits = true;
    for (int n = 0; n < 9; ++n) {
        // whole * 10^F + fraction * 10^(F - its count), over 10^-F: below 10^16 and 2^63.
        int f = digits.fraction_counts[n];
        std::int64_t v = whole[n] * powers_of_ten[finest] + fraction[n] * powers_of_ten[finest - f];
        fits &= v < plane_128_limit;
        values[n] = (v ^ digits.signs[n]) - digits.signs[n];
    }
    exponent = -finest;
    return fits;
}
