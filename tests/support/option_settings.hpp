// For the tests of tri2brush's plane lines: the three settings of the options, and the count of
// random cases an environment variable may raise.
#pragma once

#include "program_state.hpp"

#include <cstdlib>

struct option_setting {
    bool make_even;
    bool keep_decimals;
    const char* name;
};
inline const option_setting option_settings[] = {
    {false, false, "N,N"}, {true, false, "make even"}, {false, true, "keep decimal points"}};

// Sets the program's option flags as the dialogue would.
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
