// The number text: reading the number at the start of a text and writing a real as text, each by
// its fast path where one applies and else by the rule; the two roundings to whole numbers, and
// the text of a 16-bit integer.
#include "number_text.hpp"

#include "number_digits.hpp"
#include "number_fast.hpp"
#include "number_rule.hpp"
#include "number_scan.hpp"

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// From this magnitude on every double is whole.
constexpr double two_52 = 4503599627370496.0;

// The text of a finite, non-zero v: by the fast paths where they apply, else by the rule.
real_text_bytes digits_text(double v) {
    std::optional<decimal_digits> digits = real_text_digits_fast(std::fabs(v));
    return lay_out_digits(v < 0, digits ? *digits : real_text_digits_by_rule(v));
}

real_text_bytes bytes_of_real(double v) {
    std::optional<real_text_bytes> special = special_real_text(v);
    if (special) return *special;
    std::optional<short_whole> whole = short_whole_digits(std::fabs(v));
    if (!whole) return digits_text(v);
    real_text_bytes text{{}, 0};
    if (v < 0) put_char(text, '-');
    std::memcpy(text.bytes + text.length, &whole->chars, sizeof whole->chars);
    text.length += whole->count;
    return text;
}

std::string string_of(const real_text_bytes& text) {
    return std::string(text.bytes, static_cast<std::size_t>(text.length));
}

} // namespace

number_scan scan_number(std::string_view text) {
    number_scan fast = scan_number_fast(text);
    return fast.length != 0 ? fast : scan_number_by_rule(text);
}

double decimal_value(bool negative, std::uint64_t mantissa, int exponent) {
    if (mantissa == 0) return 0.0; // +0 whatever the sign
    std::optional<double> fast = decimal_value_fast(mantissa, exponent);
    if (fast) return negative ? -*fast : *fast;
    return decimal_value_by_rule(negative, mantissa, exponent);
}

double text_value(std::string_view text) {
    number_scan scan = scan_number(text);
    if (scan.length == 0) return 0.0;
    if (!scan.decimal) return scan.integer_value;
    return decimal_value(scan.negative, scan.mantissa, scan.exponent);
}

int numeric_length(std::string_view text) {
    std::size_t length = numeric_length_fast(text);
    if (length == 0) length = scan_number(text).length;
    return length > INT_MAX ? INT_MAX : static_cast<int>(length);
}

std::string real_text(double v) {
    return string_of(bytes_of_real(v));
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
