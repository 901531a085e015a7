// The scan behind text_value and numeric_length, on any bytes.
//
// Checked: the length is within the text and the same for both operations; a text with no
// number or a zero mantissa gives +0; a nonzero mantissa gives a nonzero value of its sign
// unless it underflows; the stop with error 2 comes exactly where the value is too large for a
// double; and where correct rounding is promised, the value is the C library's.
#include "fuzz_stop.hpp"
#include "number_prediction.hpp"
#include "number_scan.hpp"
#include "number_text.hpp"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::uint64_t bits_of(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// text_value, or the number of the stop it made.
struct value_result {
    double value;
    int stop;
};

value_result value_of(std::string_view text) {
    try {
        return {text_value(text), 0};
    } catch (const program_stop& stop) {
        return {0.0, stop.number};
    }
}

// m * 10^E correctly rounded, by the C library.
double library_value(bool negative, std::uint64_t mantissa, int exponent) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%llue%d", negative ? "-" : "",
                  static_cast<unsigned long long>(mantissa), exponent);
    return std::strtod(text, nullptr);
}

// A whole number m * 10^E below 2^64, for E > 0.
bool whole_below_2_64(std::uint64_t mantissa, int exponent) {
    unsigned __int128 value = mantissa;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
        if (value >> 64) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = as_text(data, size);
    number_scan scan = scan_number(text);
    int length = numeric_length(text);
    FUZZ_CHECK(length >= 0 && static_cast<std::size_t>(length) <= text.size());
    FUZZ_CHECK(scan.length == static_cast<std::size_t>(length));
    FUZZ_CHECK(scan.exponent >= -decimal_exponent_limit && scan.exponent <= decimal_exponent_limit);

    // The number is read from its own bytes: what follows it only ends it.
    if (length > 0) FUZZ_CHECK(scan_number(text.substr(0, scan.length)).length == scan.length);

    value_outcome outcome = predict_value(text);
    value_result result = value_of(text);
    if (outcome == value_outcome::overflows) {
        FUZZ_CHECK(result.stop == 2);
        return 0;
    }
    FUZZ_CHECK(result.stop == 0);
    double value = result.value;

    if (length == 0 || (scan.decimal && scan.mantissa == 0)) {
        FUZZ_CHECK(bits_of(value) == 0); // +0, whatever the sign
        return 0;
    }
    if (!scan.decimal) {
        FUZZ_CHECK(value == scan.integer_value);
        return 0;
    }
    FUZZ_CHECK(std::signbit(value) == scan.negative);
    FUZZ_CHECK((value == 0) == (outcome == value_outcome::zero));

    // Nothing was left out of the mantissa while it stays below 2^60. With E from -27 to 0,
    // or for a whole number below 2^64, the result is the correctly rounded one.
    bool all_digits = scan.mantissa < (std::uint64_t{1} << 60);
    bool promised = (scan.exponent >= -27 && scan.exponent <= 0) ||
                    (scan.exponent > 0 && whole_below_2_64(scan.mantissa, scan.exponent));
    if (all_digits && promised)
        FUZZ_CHECK(bits_of(value) ==
                   bits_of(library_value(scan.negative, scan.mantissa, scan.exponent)));
    return 0;
}
