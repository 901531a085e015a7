// The rule of the number conversions: the scan byte by byte through every rule, the value of a
// mantissa and exponent and the digits of a real, by wide_real steps alone.
#include "number_rule.hpp"

#include "number_digits.hpp"
#include "number_scan.hpp"
#include "number_wide.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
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

constexpr wide_real wide_one{false, std::uint64_t{1} << 63, 0};
constexpr wide_real wide_ten{false, std::uint64_t{10} << 60, 3};
// R at or above 10 - 6 * 2^-60 counts as ten: the digit loop needs R below 10, and this close
// below it the digits are nines that round up anyway.
constexpr std::uint64_t nearly_ten = (std::uint64_t{10} << 60) - 6;
constexpr std::uint64_t fraction_60 = (std::uint64_t{1} << 60) - 1;
constexpr int digit_count = 17;

// The seventeen digit characters of the rule and the point they stand with.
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

} // namespace

number_scan scan_number_by_rule(std::string_view text) {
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

double decimal_value_by_rule(bool negative, std::uint64_t mantissa, int exponent) {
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

decimal_digits real_text_digits_by_rule(double v) {
    return round_to_15(seventeen_digits(v));
}

std::string real_text_by_rule(double v) {
    std::optional<real_text_bytes> special = special_real_text(v); // no steps to take
    real_text_bytes text = special ? *special : lay_out_digits(v < 0, real_text_digits_by_rule(v));
    return std::string(text.bytes, static_cast<std::size_t>(text.length));
}
