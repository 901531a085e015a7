// The values of a plane's coordinates: from the digit words the fast paths leave, two at a time
// with SSE2 (one at a time elsewhere), or read from the text as real_text wrote it.
//
// Why value_of_digits gives the value of its count digits: shifted up so that the count digits
// are the last bytes and zeros lead, the bytes b0 (most significant) to b7 are digits. Times
// 2561 = 10 * 256 + 1, byte k of the product is b(k) + 10 b(k-1), below 100, so nothing is
// carried: byte 2i + 1 is the pair 10 b(2i) + b(2i+1), and moved down by a byte, bytes 0, 2, 4
// and 6 hold the pairs p0 to p3. Of the two products after it, the first puts 10^6 p0 + 100 p2
// and the second 10^4 p1 + p3 in the upper 32 bits, while the lower 32 hold 100 p0 and p1, which
// carry nothing into them: the upper 32 bits are the value, below 10^8.
//
// Why the SSE2 steps give the values: subtracting "0" with saturation makes each digit 0 to 9
// and each zero byte or "-" 0. In every 16-bit lane the low byte is the more significant digit
// of a pair: times 2561, modulo 2^16, the lane's high byte is ten times it plus the high byte,
// the pair, below 100, with nothing carried (as above), and a shift by 8 leaves it. pmaddwd
// takes the lanes two by two, a hundred times the first plus the second: four digits, below
// 10^4, in each 32-bit lane, the more significant first. pmuludq multiplies the first of each
// 64-bit lane's two by 10^4 and the second is added: the eight digits' value. The mask m turns v
// into (v ^ m) - m, which is -v for a mask of all ones and v for 0.
#include "plane_values.hpp"

#include "digit_runs.hpp"
#include "simd.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The value of the first count (1 to 8) of eight digits held as the byte values 0 to 9, the
// first, in the lowest byte, the most significant; the bytes after them do not count.
inline std::uint64_t value_of_digits(std::uint64_t digits, int count) {
    std::uint64_t d = digits << ((64 - 8 * count) & 63);
    d = d * 2561 >> 8;
    return ((d & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32)) +
            ((d >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32))) >>
           32;
}

// The top byte of a fraction word is the last of its digits; "0" there is a zero that ends it.
constexpr std::uint64_t last_digit_zero = std::uint64_t{'0'} << 56;

#ifdef HAVE_SSE2
// The multiplier of the pairs, kept in a register: the compiler would make its product shifts
// and adds, three steps more.
inline __m128i pair_multiplier() {
    __m128i m = _mm_set1_epi16(2561);
    asm("" : "+x"(m));
    return m;
}

// The values of the two digit words at words, unsigned, one in each 64-bit lane.
inline __m128i two_word_values(const std::uint64_t* words, __m128i pairs_of) {
    const __m128i zero_digit = _mm_set1_epi8('0');
    const __m128i hundred_and_one = _mm_set1_epi32(0x00010064);
    const __m128i ten_thousand = _mm_set1_epi64x(10000);
    __m128i d = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)), zero_digit);
    __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(d, pairs_of), 8);
    __m128i fours = _mm_madd_epi16(pairs, hundred_and_one);
    return _mm_add_epi64(_mm_mul_epu32(fours, ten_thousand), _mm_srli_epi64(fours, 32));
}

// v with the masks m applied: -v where a mask is all ones.
inline __m128i with_signs(__m128i v, const std::int64_t* m) {
    __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
    return _mm_sub_epi64(_mm_xor_si128(v, mask), mask);
}

// True when every 64-bit lane of v is below 2^bits.
inline bool lanes_below(__m128i v, int bits) {
    __m128i high = _mm_srl_epi64(v, _mm_cvtsi32_si128(bits));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(high, _mm_setzero_si128())) == 0xFFFF;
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

// The values of ten words, the masks applied when signs is given; gives the values before their
// signs ORed, so that one test bounds them all.
std::uint64_t values_of_words(const std::uint64_t* words, const std::int64_t* signs,
                              std::int64_t* out) {
#ifdef HAVE_SSE2
    const __m128i pairs_of = pair_multiplier();
    __m128i all = _mm_setzero_si128();
    for (int n = 0; n < 10; n += 2) {
        __m128i v = two_word_values(words + n, pairs_of);
        all = _mm_or_si128(all, v);
        if (signs) v = with_signs(v, signs + n);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), v);
    }
    all = _mm_or_si128(all, _mm_unpackhi_epi64(all, all));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(all));
#else
    std::uint64_t all = 0;
    for (int n = 0; n < 10; ++n) {
        std::int64_t v = word_value(words[n]);
        all |= static_cast<std::uint64_t>(v);
        out[n] = signs ? (v ^ signs[n]) - signs[n] : v;
    }
    return all;
#endif
}

// The values made over 10^-F, F the most fraction digits among the fields, brought to the unit
// their written form needs when the fractions of F digits all end in 0: F less the zeros that
// end every fraction (a field of "1.500000" is written 1.5). The values are divided exactly.
[[gnu::noinline]] digit_values coarser_unit(const coordinate_digits& digits,
                                            std::int64_t (&values)[10], int& exponent) {
    int needed = 0;
    for (int n = 0; n < 9; ++n) {
        int count = digits.fraction_digits > 0 ? digits.fraction_digits : digits.fraction_counts[n];
        if (count == 0) continue;
        // The count digits stand in the top bytes, the bytes below them are 0: made "0" there,
        // they stop the count of zero digits.
        std::uint64_t digit_values = digits.fractions[n] ^ every_byte('0');
        int zeros = std::min(count, std::countl_zero(digit_values) / 8);
        needed = std::max(needed, count - zeros);
    }
    std::int64_t divisor = power_of_ten(-exponent - needed);
    std::int64_t all = 0;
    for (int n = 0; n < 9; ++n) {
        values[n] /= divisor;
        all |= values[n] < 0 ? -values[n] : values[n];
    }
    exponent = -needed;
    return needed == 0 && all < small_plane_limit ? digit_values::small : digit_values::middle;
}

// The values over 10^-F when every coordinate has F fraction digits, 1 to 8: whole * 10^F +
// fraction, below 10^16. Unusable when one reaches 2^40; in a coarser unit when every fraction
// ends in 0, as the written form needs fewer digits.
//
// Why pmuludq multiplies exactly: the whole values are below 10^8 and 10^F is at most 10^8, both
// below 2^32, so the product of the low halves of the lanes is the whole product.
digit_values values_over_one_unit(const coordinate_digits& digits, std::int64_t (&values)[10],
                                  int& exponent) {
    std::int64_t scale = power_of_ten(digits.fraction_digits);
#ifdef HAVE_SSE2
    const __m128i pairs_of = pair_multiplier();
    const __m128i scales = _mm_set1_epi64x(scale);
    const __m128i zero_last = _mm_set1_epi64x(static_cast<std::int64_t>(last_digit_zero));
    __m128i all = _mm_setzero_si128(), last_digits = _mm_setzero_si128();
    for (int n = 0; n < 10; n += 2) {
        __m128i fraction = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits.fractions + n));
        last_digits = _mm_or_si128(last_digits, _mm_xor_si128(fraction, zero_last));
        __m128i v =
            _mm_add_epi64(_mm_mul_epu32(two_word_values(digits.words + n, pairs_of), scales),
                          two_word_values(digits.fractions + n, pairs_of));
        all = _mm_or_si128(all, v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + n), with_signs(v, digits.signs + n));
    }
    // The values are not negative before their signs: no bit at 2^40 or above means all fit.
    if (!lanes_below(all, 40)) return digit_values::unusable;
    exponent = -digits.fraction_digits;
    if (lanes_below(last_digits, 56)) [[unlikely]]
        return coarser_unit(digits, values, exponent);
    return digit_values::middle;
#else
    std::int64_t all = 0;
    std::uint64_t last_digits = 0;
    for (int n = 0; n < 10; ++n) {
        std::int64_t v = word_value(digits.words[n]) * scale + word_value(digits.fractions[n]);
        all |= v;
        last_digits |= digits.fractions[n] ^ last_digit_zero;
        values[n] = (v ^ digits.signs[n]) - digits.signs[n];
    }
    if (all >= middle_plane_limit) return digit_values::unusable;
    exponent = -digits.fraction_digits;
    if (last_digits >> 56 == 0) return coarser_unit(digits, values, exponent);
    return digit_values::middle;
#endif
}

} // namespace

digit_values coordinate_values_of(const coordinate_digits& digits, std::int64_t (&values)[10],
                                  int& exponent) {
    if (digits.fraction_digits == 0) {
        std::uint64_t all = values_of_words(digits.words, digits.signs, values);
        exponent = 0;
        return all < static_cast<std::uint64_t>(small_plane_limit) ? digit_values::small
                                                                   : digit_values::middle;
    }
    if (digits.fraction_digits > 0) return values_over_one_unit(digits, values, exponent);
    std::int64_t whole[10], fraction[10];
    values_of_words(digits.words, nullptr, whole);
    values_of_words(digits.fractions, nullptr, fraction);
    int finest = 0;
    for (int n = 0; n < 9; ++n) finest = std::max(finest, digits.fraction_counts[n]);
    bool fits = true, last_digit = false;
    for (int n = 0; n < 9; ++n) {
        // whole * 10^F + fraction * 10^(F - its count), over 10^-F: below 10^16 and 2^63.
        int f = digits.fraction_counts[n];
        std::int64_t v = whole[n] * power_of_ten(finest) + fraction[n] * power_of_ten(finest - f);
        fits &= v < middle_plane_limit;
        last_digit |= f == finest && (digits.fractions[n] ^ last_digit_zero) >> 56 != 0;
        values[n] = (v ^ digits.signs[n]) - digits.signs[n];
    }
    exponent = -finest;
    if (!fits) return digit_values::unusable;
    return last_digit ? digit_values::middle : coarser_unit(digits, values, exponent);
}

written_number read_written_number(std::string_view text) {
    written_number n{0, 0};
    std::size_t at = 0;
    bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    bool point = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            n.mantissa = n.mantissa * 10 + (c - '0');
            if (point) --n.exponent;
        } else {
            break;
        }
    }
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool down = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        int e = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            e = e * 10 + (text[at] - '0');
        n.exponent += down ? -e : e;
    }
    if (negative) n.mantissa = -n.mantissa;
    return n;
}

namespace {

// The digits from p on, up to seven of them, as byte values, and how many: the count stops at
// the first byte that is no digit, and at the eighth byte whatever it is (first_non_digit_flags).
struct digit_run_at {
    std::uint64_t digits;
    int count;
};
inline digit_run_at digits_at(const char* p) {
    std::uint64_t bytes = eight_bytes_at(p);
    return {bytes ^ every_byte('0'), std::countr_zero(first_non_digit_flags(bytes)) / 8};
}

// The coordinate whose text begins at p by the rule, and where its text ends.
[[gnu::noinline]] const char* read_coordinate_by_rule(const char* p, written_number& coordinate) {
    const char* end = static_cast<const char*>(std::memchr(p, ' ', 64));
    coordinate = read_written_number(std::string_view(p, static_cast<std::size_t>(end - p)));
    return end;
}

// The coordinate whose text begins at p, and where its text ends. Whole digits and a fraction of
// fewer than eight digits each, then a space, are combined eight at a time; the rule reads any
// other text (a run of eight digits or more ends at a digit, which is neither "." nor a space).
[[gnu::always_inline]] inline const char* read_coordinate(const char* p,
                                                          written_number& coordinate) {
    const char* field = p;
    bool negative = *p == '-';
    p += negative ? 1 : 0;
    digit_run_at whole = digits_at(p);
    bool fast = whole.count > 0;
    auto mantissa = static_cast<std::int64_t>(value_of_digits(whole.digits, whole.count));
    int exponent = 0;
    const char* end = p + whole.count;
    if (*end == '.') {
        digit_run_at fraction = digits_at(end + 1);
        fast &= fraction.count > 0;
        mantissa = mantissa * power_of_ten(fraction.count) +
                   static_cast<std::int64_t>(value_of_digits(fraction.digits, fraction.count));
        exponent = -fraction.count;
        end += 1 + fraction.count;
    }
    if (fast && *end == ' ') [[likely]] {
        coordinate = {negative ? -mantissa : mantissa, exponent};
        return end;
    }
    return read_coordinate_by_rule(field, coordinate);
}

} // namespace

void read_plane_coordinates(const char* text, written_number (&coordinates)[9]) {
    // The space after each field, and after the last of a corner the " ) ( " of the next.
    const char* p = text;
    p = read_coordinate(p, coordinates[0]) + 1;
    p = read_coordinate(p, coordinates[1]) + 1;
    p = read_coordinate(p, coordinates[2]) + 5;
    p = read_coordinate(p, coordinates[3]) + 1;
    p = read_coordinate(p, coordinates[4]) + 1;
    p = read_coordinate(p, coordinates[5]) + 5;
    p = read_coordinate(p, coordinates[6]) + 1;
    p = read_coordinate(p, coordinates[7]) + 1;
    read_coordinate(p, coordinates[8]);
}
