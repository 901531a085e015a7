// Writing a real as text, the two roundings to whole numbers, and the text of a 16-bit integer.
#include "number_text.hpp"

#include "number_digits.hpp"
#include "number_general.hpp"
#include "number_wide.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr wide_real wide_one{false, std::uint64_t{1} << 63, 0};
constexpr wide_real wide_ten{false, std::uint64_t{10} << 60, 3};
// R at or above 10 - 6 * 2^-60 counts as ten: the digit loop needs R below 10, and this close
// below it the digits are nines that round up anyway.
constexpr std::uint64_t nearly_ten = (std::uint64_t{10} << 60) - 6;
constexpr std::uint64_t fraction_60 = (std::uint64_t{1} << 60) - 1;
// From this magnitude on every double is whole.
constexpr double two_52 = 4503599627370496.0;

constexpr int digit_count = 17;

// The seventeen digit characters of the general steps and the point they stand with.
struct digit_row {
    char digit[digit_count];
    int count;
    int point;
};

// |v| as R * 10^(point - 1) with R about 1 to 10: a large value is divided by a power of
// ten, a small one is multiplied by tens and then divided by ten. Both ways end in a 53-bit
// quotient, and the written digits keep its rounding.
struct scaled {
    wide_real r;
    int point;
};

scaled scale(wide_real x) {
    wide_real q;
    int point;
    if (x.exponent >= 0) {
        // Only the binary exponents are compared, so the power may be one ten too large;
        // the R < 1 step below takes that back.
        wide_real y = wide_one;
        int n = 0;
        while (x.exponent >= y.exponent) {
            y = times_ten(y);
            ++n;
        }
        q = divide_53(x, y);
        point = n;
    } else {
        int n = 0;
        while (x.exponent < 0) {
            x = times_ten(x);
            ++n;
        }
        q = divide_53(x, wide_ten);
        point = 1 - n;
    }
    return {times_ten(q), point};
}

// The seventeen digits of |v| (v not zero), or "1" and sixteen zeros when R is nearly ten.
digit_row seventeen_digits(double v) {
    wide_real x = wide_of_real(v);
    x.negative = false;
    scaled s = scale(x);
    wide_real r = s.r;
    digit_row d;
    std::memset(d.digit, '0', digit_count);
    d.count = digit_count;
    d.point = s.point;
    for (;;) {
        if (r.exponent > 3 || (r.exponent == 3 && r.significand >= nearly_ten)) {
            d.digit[0] = '1'; // the rest are zero already
            ++d.point;
            return d;
        }
        if (r.exponent >= 0) break;
        r = times_ten(r);
        --d.point;
    }
    // R as a fixed-point number with 60 fraction bits; the integer part is the next digit.
    std::uint64_t fixed = r.significand >> (3 - r.exponent);
    for (int i = 0; i < digit_count; ++i) {
        d.digit[i] = static_cast<char>('0' + (fixed >> 60));
        fixed = (fixed & fraction_60) * 10;
    }
    return d;
}

// Rounds to 15 digits on the 16th alone (the 17th plays no part), then drops trailing zeros.
decimal_digits round_to_15(digit_row d) {
    d.count = kept_digits;
    if (d.digit[kept_digits] >= '5') {
        int i = kept_digits - 1;
        while (i >= 0 && d.digit[i] == '9') d.digit[i--] = '0';
        if (i >= 0) {
            ++d.digit[i];
        } else { // a carry out of the first digit
            d.digit[0] = '1';
            ++d.point;
        }
    }
    while (d.count > 1 && d.digit[d.count - 1] == '0') --d.count;
    char_block chars;
    std::memcpy(&chars, d.digit, sizeof chars);
    return {chars, d.count, d.point};
}

// The text is built in place and copied out once; the longest has 23 bytes. Runs of digits and
// zeros (at most 15 and 11) are put as blocks of 16 bytes, of which the bytes past the run are
// overwritten or dropped; the room past the text keeps every block inside.
struct text_buffer {
    char bytes[48];
    int length;
};

void put(text_buffer& text, char c) {
    text.bytes[text.length++] = c;
}

// Puts the digits from index from (0 for d1) up to before index to.
void put_digits(text_buffer& text, const decimal_digits& d, int from, int to) {
    if (to <= from) return;
    char_block run = d.chars >> (8 * from);
    std::memcpy(text.bytes + text.length, &run, sizeof run);
    text.length += to - from;
}

void put_zeros(text_buffer& text, int count) {
    if (count <= 0) return;
    std::memset(text.bytes + text.length, '0', 16);
    text.length += count;
}

// Plain from 10^-6 up to below 10^12, else one digit, a point and a signed three-digit exponent.
text_buffer layout(bool negative, const decimal_digits& d) {
    text_buffer text{{}, 0};
    if (negative) put(text, '-');
    if (d.point >= -5 && d.point <= 12) {
        if (d.point >= 1) {
            put_digits(text, d, 0, std::min(d.point, d.count));
            put_zeros(text, d.point - d.count);
            if (d.count > d.point) {
                put(text, '.');
                put_digits(text, d, d.point, d.count);
            }
        } else {
            put(text, '0');
            put(text, '.');
            put_zeros(text, -d.point);
            put_digits(text, d, 0, d.count);
        }
    } else {
        put_digits(text, d, 0, 1);
        put(text, '.');
        if (d.count == 1) put(text, '0');
        put_digits(text, d, 1, d.count);
        int e = d.point - 1;
        put(text, 'E');
        put(text, e < 0 ? '-' : '+');
        int magnitude = e < 0 ? -e : e; // at most 324 for a double
        put(text, static_cast<char>('0' + magnitude / 100 % 10));
        put(text, static_cast<char>('0' + magnitude / 10 % 10));
        put(text, static_cast<char>('0' + magnitude % 10));
    }
    return text;
}

text_buffer fixed_text(const char* text) {
    text_buffer buffer{{}, 0};
    while (*text) put(buffer, *text++);
    return buffer;
}

// The text of a finite, non-zero v: by the shortcuts where they apply, else by the steps.
text_buffer digits_text(double v) {
    std::optional<decimal_digits> digits = shortcut_digits(std::fabs(v));
    return layout(v < 0, digits ? *digits : round_to_15(seventeen_digits(v)));
}

text_buffer real_text_buffer(double v) {
    if (v == 0) return fixed_text("0");
    if (std::isnan(v)) return fixed_text("NAN");
    if (std::isinf(v)) return fixed_text(v < 0 ? "-INF" : "INF");
    std::optional<short_whole> whole = short_whole_digits(std::fabs(v));
    if (!whole) return digits_text(v);
    text_buffer text{{}, 0};
    if (v < 0) put(text, '-');
    std::memcpy(text.bytes + text.length, &whole->chars, sizeof whole->chars);
    text.length += whole->count;
    return text;
}

std::string string_of(const text_buffer& text) {
    return std::string(text.bytes, static_cast<std::size_t>(text.length));
}

} // namespace

std::string real_text(double v) {
    return string_of(real_text_buffer(v));
}

void append_real_text(std::string& text, double v) {
    text_buffer digits = real_text_buffer(v);
    text.append(digits.bytes, static_cast<std::size_t>(digits.length));
}

void append_value_text(std::string& text, const number_scan& scan) {
    std::optional<decimal_digits> digits;
    if (scan.length != 0 && scan.decimal)
        digits = decimal_text_digits(scan.mantissa, scan.exponent);
    if (!digits) return append_real_text(text, scan_value(scan));
    text_buffer own = layout(scan.negative, *digits);
    text.append(own.bytes, static_cast<std::size_t>(own.length));
}

std::string real_text_general(double v) {
    if (v == 0 || !std::isfinite(v)) return real_text(v); // no steps to take
    return string_of(layout(v < 0, round_to_15(seventeen_digits(v))));
}

std::optional<std::string> real_text_shortcut(double v) {
    if (v == 0 || !std::isfinite(v)) return std::nullopt;
    std::optional<decimal_digits> digits = shortcut_digits(std::fabs(v));
    if (!digits) return std::nullopt;
    return string_of(layout(v < 0, *digits));
}

double round_whole(double v) {
    double magnitude = std::fabs(v);
    if (!(magnitude < two_52)) return v; // already whole; also an infinity or NaN
    auto whole = static_cast<std::int64_t>(magnitude);
    double fraction = magnitude - static_cast<double>(whole); // exact: the low bits of v
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) ++whole;
    return std::copysign(static_cast<double>(whole), v);
}

double integer_part(double v) {
    double magnitude = std::fabs(v);
    if (!(magnitude < two_52)) return v;
    return std::copysign(static_cast<double>(static_cast<std::int64_t>(magnitude)), v);
}

std::string integer_text(std::int16_t n) {
    int magnitude = n < 0 ? -static_cast<int>(n) : n;
    char buffer[6];
    int start = 6;
    do {
        buffer[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) buffer[--start] = '-';
    return std::string(buffer + start, buffer + 6);
}
