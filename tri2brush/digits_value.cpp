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

#ifdef HAVE_SSE2
// The values of the two digit words at words, unsigned, one in each 64-bit lane.
inline __m128i two_word_values(const std::uint64_t* words) {
    const __m128i zero_digit = _mm_set1_epi8('0');
    const __m128i low_bytes = _mm_set1_epi16(0x00FF);
    const __m128i ten = _mm_set1_epi16(10);
    const __m128i hundred_and_one = _mm_set1_epi32(0x00010064);
    const __m128i ten_thousand = _mm_set1_epi64x(10000);
    __m128i d = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)), zero_digit);
    __m128i pairs =
        _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, low_bytes), ten), _mm_srli_epi16(d, 8));
    __m128i fours = _mm_madd_epi16(pairs, hundred_and_one);
    return _mm_add_epi64(_mm_mul_epu32(fours, ten_thousand), _mm_srli_epi64(fours, 32));
}

// v with the masks m applied: -v where a mask is all ones.
inline __m128i with_signs(__m128i v, const std::int64_t* m) {
    __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
    return _mm_sub_epi64(_mm_xor_si128(v, mask), mask);
}
#else
// The value of one digit word, unsigned.
inline std::int64_t word_value(std::uint64_t word) {
    // The digits as byte values, the zero bytes and a "-" made 0.
    std::uint64_t d = 0;
    for (int b = 0; b < 8; ++b) {
        std::uint64_t byte = word >> (8 * b) & 0xFF;
        d |= (byte >= '0' ? byte - '0' : 0) << (8 * b);
    }
    return static_cast<std::int64_t>(value_of_digits(d, 8));
}
#endif

// The unsigned values of ten words, the masks applied when signs is given.
void values_of_words(const std::uint64_t* words, const std::int64_t* signs, std::int64_t* out) {
#ifdef HAVE_SSE2
    for (int n = 0; n < 10; n += 2) {
        __m128i v = two_word_values(words + n);
        if (signs) v = with_signs(v, signs + n);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), v);
    }
#else
    for (int n = 0; n < 10; ++n) {
        std::int64_t v = word_value(words[n]);
        out[n] = signs ? (v ^ signs[n]) - signs[n] : v;
    }
#endif
}

// The values over 10^-F when every coordinate has F fraction digits, 1 to 8: whole * 10^F +
// fraction, below 10^16. False when one reaches 2^40.
//
// Why pmuludq multiplies exactly: the whole values are below 10^8 and 10^F is at most 10^8, both
// below 2^32, so the product of the low halves of the lanes is the whole product.
bool values_over_one_unit(const coordinate_digits& digits, std::int64_t (&values)[10]) {
    std::int64_t scale = powers_of_ten[digits.fraction_digits];
#ifdef HAVE_SSE2
    const __m128i scales = _mm_set1_epi64x(scale);
    __m128i all = _mm_setzero_si128();
    for (int n = 0; n < 10; n += 2) {
        __m128i v = _mm_add_epi64(_mm_mul_epu32(two_word_values(digits.words + n), scales),
                                  two_word_values(digits.fractions + n));
        all = _mm_or_si128(all, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + n), with_signs(v, digits.signs + n));
    }
    // The values are not negative before their signs: no bit at 2^40 or above means all fit.
    __m128i high = _mm_srli_epi64(all, 40);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(high, _mm_setzero_si128())) == 0xFFFF;
#else
    std::int64_t all = 0;
    for (int n = 0; n < 10; ++n) {
        std::int64_t v = word_value(digits.words[n]) * scale + word_value(digits.fractions[n]);
        all |= v;
        values[n] = (v ^ digits.signs[n]) - digits.signs[n];
    }
    return all < plane_128_limit;
#endif
}

} // namespace

bool coordinate_values_of(const coordinate_digits& digits, std::int64_t (&values)[10],
                          int& exponent) {
    if (digits.fraction_digits == 0) {
        values_of_words(digits.words, digits.signs, values);
        exponent = 0;
        return true;
    }
    if (digits.fraction_digits > 0) {
        exponent = -digits.fraction_digits;
        return values_over_one_unit(digits, values);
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
