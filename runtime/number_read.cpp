// Reading the number at the start of a text: the one scan behind text_value and
// numeric_length, and the value of a decimal mantissa and exponent.
#include "number_general.hpp"

#include "digit_runs.hpp"
#include "number_text.hpp"
#include "number_wide.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <optional>

namespace {

// An integer form: the bits each digit adds and the accumulator value that ends the number.
struct integer_form {
    int bits;
    std::uint32_t limit;
};
constexpr integer_form hexadecimal{4, std::uint32_t{1} << 28};
constexpr integer_form octal{3, std::uint32_t{1} << 29};
constexpr integer_form binary{1, std::uint32_t{1} << 31};

// Digits go into the decimal mantissa only while it is below this, so it stays below 10 * 2^60.
constexpr std::uint64_t mantissa_limit = std::uint64_t{1} << 60;
// An exponent part whose digits build a value above this makes the text no number.
constexpr int exponent_part_limit = 1000;

constexpr number_scan no_number{0, false, 0, false, 0, 0};

// Up to this many digits, the mantissa limit never turns a digit away: before the 18th digit m
// has at most 17 digits, below 10^17 < 2^60.
constexpr int all_digits_taken = 18;
// The powers of ten that a double holds exactly: 10^22 = 2^22 * 5^22 and 5^22 < 2^53.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int largest_exact_power = 22;
constexpr std::uint64_t two_53 = std::uint64_t{1} << 53;

// The byte at position at, or -1 past the end: the end stops a scan as any unfitting byte does.
int byte_at(std::string_view text, std::size_t at) {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : -1;
}

bool is_digit(int byte) {
    return byte >= '0' && byte <= '9';
}

// The value of byte as a digit of the form, or -1.
int form_digit(int byte, integer_form form) {
    int value = -1;
    if (byte >= '0' && byte <= '9') value = byte - '0';
    if (byte >= 'A' && byte <= 'F') value = byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') value = byte - 'a' + 10;
    return value < (1 << form.bits) ? value : -1;
}

int clamp_exponent(int exponent) {
    return std::clamp(exponent, -decimal_exponent_limit, decimal_exponent_limit);
}

// The digits of an integer form from position at. Each digit shifts the accumulator before it
// is added, and the limit is checked after: below the limit a shift cannot lose a bit.
number_scan scan_integer(std::string_view text, std::size_t at, integer_form form) {
    std::uint32_t accumulator = 0;
    std::size_t end = at;
    for (;;) {
        int digit = form_digit(byte_at(text, end), form);
        if (digit < 0) break;
        accumulator = (accumulator << form.bits) + static_cast<std::uint32_t>(digit);
        ++end;
        if (accumulator >= form.limit) break;
    }
    if (end == at) return no_number; // a prefix alone is no number
    return {end, false, static_cast<std::int32_t>(accumulator), false, 0, 0};
}

// What an exponent part gives: where the number ends and the signed value to add to the
// decimal exponent; valid is false when the value makes the whole text no number.
struct exponent_part {
    std::size_t end;
    int value;
    bool valid;
};

// The exponent part after an exponent letter, from position at.
exponent_part scan_exponent_part(std::string_view text, std::size_t at) {
    bool minus = false;
    std::size_t digits = at;
    int sign = byte_at(text, at);
    if ((sign == '+' || sign == '-') && is_digit(byte_at(text, at + 1))) {
        minus = sign == '-';
        digits = at + 1;
    }
    if (!is_digit(byte_at(text, digits))) return {at, 0, true}; // the number ends after the letter
    int value = 0;
    std::size_t end = digits;
    while (is_digit(byte_at(text, end))) {
        value = value * 10 + (byte_at(text, end) - '0');
        if (value > exponent_part_limit) return {end, 0, false};
        ++end;
    }
    return {end, minus ? -value : value, true};
}

// The decimal form from position at: sign, whole digits, fraction digits, exponent part.
// Digits past the mantissa limit are never rounded in: whole ones only raise the exponent,
// fraction ones are dropped.
number_scan scan_decimal(std::string_view text, std::size_t at) {
    number_scan scan{0, true, 0, false, 0, 0};
    std::size_t end = at;
    int byte = byte_at(text, end);
    if (byte == '+' || byte == '-') {
        scan.negative = byte == '-';
        byte = byte_at(text, ++end);
    }
    if (byte != '.' && !is_digit(byte)) return no_number;
    for (; is_digit(byte); byte = byte_at(text, ++end)) {
        if (scan.mantissa < mantissa_limit)
            scan.mantissa = scan.mantissa * 10 + static_cast<std::uint64_t>(byte - '0');
        else
            scan.exponent = clamp_exponent(scan.exponent + 1);
    }
    if (byte == '.') {
        for (byte = byte_at(text, ++end); is_digit(byte); byte = byte_at(text, ++end)) {
            if (scan.mantissa >= mantissa_limit) continue;
            scan.mantissa = scan.mantissa * 10 + static_cast<std::uint64_t>(byte - '0');
            scan.exponent = clamp_exponent(scan.exponent - 1);
        }
    }
    if (byte == 'E' || byte == 'e' || byte == 'D' || byte == 'd') {
        exponent_part part = scan_exponent_part(text, end + 1);
        if (!part.valid) return no_number;
        scan.exponent = clamp_exponent(scan.exponent + part.value);
        end = part.end;
    }
    scan.length = end;
    return scan;
}

// The digits from p on, into m (which may wrap for a long run; the caller then gives up).
inline const char* take_digits(const char* p, const char* end, std::uint64_t& m) {
    std::uint64_t value = m; // in a register, and the digit in 64 bits, so the loop stays short
    for (; p < end; ++p) {
        std::uint64_t digit = static_cast<unsigned char>(*p) - std::uint64_t{'0'};
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    m = value;
    return p;
}

} // namespace

// The shape nearly every coordinate has: after the leading spaces an optional sign, then 1 to 18
// digits with at most one point among them, then a byte that is no digit, no second point where
// none was read yet, and no exponent letter (or the end). On such a text the general scan takes
// every digit into the mantissa (all_digits_taken), lowers E by one for each digit after the
// point and ends at the same byte, so m, E, the sign and the length come out the same. Any other
// text gives length 0 and is left to the general scan.
number_scan scan_plain_decimal(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && *p == ' ') ++p;
    number_scan scan{0, true, 0, false, 0, 0};
    if (p < end && (*p == '+' || *p == '-')) scan.negative = *p++ == '-';
    const char* whole = p;
    p = take_digits(p, end, scan.mantissa);
    std::ptrdiff_t whole_digits = p - whole, fraction_digits = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        p = take_digits(p, end, scan.mantissa);
        fraction_digits = p - fraction;
    }
    std::ptrdiff_t digits = whole_digits + fraction_digits;
    if (digits == 0 || digits > all_digits_taken) return no_number;
    if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) return no_number;
    scan.exponent = -static_cast<int>(fraction_digits);
    scan.length = static_cast<std::size_t>(p - text.data());
    return scan;
}

// m * 10^E in plain double arithmetic, where that gives the bits of the wide_real steps:
// - m < 2^53 and E from -22 to 0. m and 10^-E are doubles exactly, and the division rounds the
//   exact quotient to nearest, ties to even; the quotient, at least 10^-22, is a normal double.
//   The general steps make P = 10^-E exactly (times_ten is exact up to 10^27), divide_53 rounds
//   the same exact quotient to 53 bits in the same way, and to_real keeps that 53-bit value.
// - m < 2^53, E from 1 to 22 and m * 5^E < 2^64. times_ten gives ten times its argument
//   truncated to 64 significant bits, and the significant bits of m * 10^i fit in those of
//   m * 5^i < 2^64 for every i up to E: nothing is truncated and W = m * 10^E exactly, which
//   to_real rounds correctly. m and 10^E are doubles exactly and their product is rounded
//   correctly too, far from an overflow.
// Nothing else is taken.
std::optional<double> plain_decimal_value(std::uint64_t mantissa, int exponent) {
    if (mantissa >= two_53 || exponent < -largest_exact_power || exponent > largest_exact_power)
        return std::nullopt;
    auto m = static_cast<double>(mantissa);
    if (exponent == 0) return m;
    if (exponent < 0) return m / exact_powers_of_ten[-exponent];
    unsigned __int128 five_power = 1;
    for (int i = 0; i < exponent; ++i) five_power *= 5;
    if (five_power * mantissa >> 64 != 0) return std::nullopt;
    return m * exact_powers_of_ten[exponent];
}

// The length of a number of the common shape without its value: leading spaces, an optional
// sign, digits with at most one point among them and at least one digit, and after them no
// exponent letter. The general scan takes every such digit into the length, whatever the
// mantissa limit does with it, and ends at the same byte. 0 for any other text, which is left
// to the general scan.
std::size_t plain_number_length(std::string_view text) {
    const char* start = text.data();
    const char* p = start;
    const char* end = start + text.size();
    while (p < end && *p == ' ') ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* digits = p;
    p = skip_digits(p, end);
    std::ptrdiff_t count = p - digits;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        p = skip_digits(p, end);
        count += p - fraction;
    }
    if (count == 0) return 0;
    if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) return 0;
    return static_cast<std::size_t>(p - start);
}

number_scan scan_number_general(std::string_view text) {
    std::size_t at = 0;
    while (byte_at(text, at) == ' ') ++at;
    switch (byte_at(text, at)) {
    case -1: return no_number;
    case '$': return scan_integer(text, at + 1, hexadecimal);
    case '%': return scan_integer(text, at + 1, binary);
    case '&':
        switch (byte_at(text, at + 1)) {
        case 'H':
        case 'h': return scan_integer(text, at + 2, hexadecimal);
        case 'X':
        case 'x': return scan_integer(text, at + 2, binary);
        case 'O':
        case 'o':
        case 'Q':
        case 'q': return scan_integer(text, at + 2, octal);
        default: return scan_integer(text, at + 1, hexadecimal); // "&1F", "&B": digits at once
        }
    default: return scan_decimal(text, at);
    }
}

double decimal_value_general(bool negative, std::uint64_t mantissa, int exponent) {
    if (mantissa == 0) return 0.0; // +0 whatever the sign
    exponent = clamp_exponent(exponent);
    int lead = std::countl_zero(mantissa);
    wide_real w{false, mantissa << lead, 63 - lead};
    if (exponent > 0) {
        for (int i = 0; i < exponent; ++i) w = times_ten(w);
    } else if (exponent < 0) {
        wide_real power{false, std::uint64_t{1} << 63, 0};
        for (int i = 0; i < -exponent; ++i) power = times_ten(power);
        w = divide_53(w, power);
    }
    w.negative = negative;
    return to_real(w);
}

// The public operations take the shortcut and fall back on the general steps.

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
