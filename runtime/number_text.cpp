// The number text: reading the number at the start of a text and writing a real as text, each by
// its shortcut where one applies and else by the general steps; the two roundings to whole
// numbers, and the text of a 16-bit integer.
#include "number_text.hpp"

#include "number_digits.hpp"
#include "number_general.hpp"
#include "number_plain.hpp"

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// From this magnitude on every double is whole.
constexpr double two_52 = 4503599627370496.0;

real_text_bytes fixed_text(const char* text) {
    real_text_bytes buffer{{}, 0};
    while (*text) put_char(buffer, *text++);
    return buffer;
}

// The text of a finite, non-zero v: by the shortcuts where they apply, else by the steps.
real_text_bytes digits_text(double v) {
    std::optional<decimal_digits> digits = shortcut_digits(std::fabs(v));
    return lay_out_digits(v < 0, digits ? *digits : general_digits(v));
}

real_text_bytes bytes_of_real(double v) {
    if (v == 0) return fixed_text("0");
    if (std::isnan(v)) return fixed_text("NAN");
    if (std::isinf(v)) return fixed_text(v < 0 ? "-INF" : "INF");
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
    number_scan plain = scan_plain_decimal(text);
    return plain.length != 0 ? plain : scan_number_general(text);
}

double decimal_value(bool negative, std::uint64_t mantissa, int exponent) {
    if (mantissa == 0) return 0.0; // +0 whatever the sign
    std::optional<double> plain = plain_decimal_value(mantissa, exponent);
    if (plain) return negative ? -*plain : *plain;
    return decimal_value_general(negative, mantissa, exponent);
}

double scan_value(const number_scan& scan) {
    if (scan.length == 0) return 0.0;
    if (!scan.decimal) return scan.integer_value;
    return decimal_value(scan.negative, scan.mantissa, scan.exponent);
}

double text_value(std::string_view text) {
    return scan_value(scan_number(text));
}

int numeric_length(std::string_view text) {
    std::size_t length = plain_number_length(text);
    if (length == 0) length = scan_number(text).length;
    return length > INT_MAX ? INT_MAX : static_cast<int>(length);
}

std::string real_text(double v) {
    return string_of(bytes_of_real(v));
}

void append_real_text(std::string& text, double v) {
    real_text_bytes digits = bytes_of_real(v);
    text.append(digits.bytes, static_cast<std::size_t>(digits.length));
}

void append_value_text(std::string& text, const number_scan& scan) {
    std::optional<decimal_digits> digits;
    if (scan.length != 0 && scan.decimal)
        digits = decimal_text_digits(scan.mantissa, scan.exponent);
    if (!digits) return append_real_text(text, scan_value(scan));
    real_text_bytes own = lay_out_digits(scan.negative, *digits);
    text.append(own.bytes, static_cast<std::size_t>(own.length));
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
