// For the tests of tri2brush's coordinate texts: the three settings of the options, the count
// of random cases an environment variable may raise, and the coordinate's text by the general
// steps alone.
#pragma once

#include "number_general.hpp"
#include "number_text.hpp"
#include "program_state.hpp"

#include <cstdlib>
#include <string>

struct option_setting {
    bool make_even;
    bool keep_decimals;
    const char* name;
};
inline const option_setting option_settings[] = {
    {false, false, "N,N"}, {true, false, "make even"}, {false, true, "keep decimal points"}};

inline void use_setting(const option_setting& s) {
    make_even = s.make_even;
    keep_decimals = s.keep_decimals;
}

// The count that the environment variable holds, or fallback when it holds none.
inline long count_from(const char* variable, long fallback) {
    const char* text = std::getenv(variable);
    long count = text ? std::atol(text) : 0;
    return count > 0 ? count : fallback;
}

// The coordinate's text by the general steps alone, wide_real arithmetic throughout.
inline std::string text_by_the_steps(const std::string& field) {
    number_scan scan = scan_number_general(field);
    double v = 0;
    if (scan.length != 0 && scan.decimal)
        v = decimal_value_general(scan.negative, scan.mantissa, scan.exponent);
    else if (scan.length != 0)
        v = scan.integer_value;
    if (!keep_decimals) v = round_whole(v);
    if (make_even) {
        double half = integer_part(v * 0.5);
        v = half + half;
    }
    return real_text_general(v);
}
