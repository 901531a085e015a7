// For the tests of tri2brush: the three settings of its options, with the answers that choose
// each and the lines the dialogue shows for them, and the count of random cases an environment
// variable may raise.
#pragma once

#include "program_state.hpp"

#include <cstdlib>

// The settings: neither option, make even, keep decimal points.
enum class options { none, even, decimals };

struct option_setting {
    bool make_even;
    bool keep_decimals;
    const char* name;
    const char* answers;  // the answers to the two questions, as piped after the file name
    const char* dialogue; // the questions and answers as the screen shows them
};
// In the order of options.
inline const option_setting option_settings[] = {
    {false, false, "N,N", "N\nN\n", "Make even? N\r\nKeep decimal points? N\r\n"},
    {true, false, "make even", "Y\n", "Make even? Y\r\n"},
    {false, true, "keep decimal points", "N\nY\n", "Make even? N\r\nKeep decimal points? Y\r\n"}};

inline const option_setting& setting_of(options settings) {
    return option_settings[static_cast<int>(settings)];
}

// Sets the program's option flags as the dialogue would.
inline void use_setting(const option_setting& s) {
    make_even = s.make_even;
    keep_decimals = s.keep_decimals;
}
inline void use_options(options settings) {
    use_setting(setting_of(settings));
}

// The count that the environment variable holds, or fallback when it holds none.
inline long count_from(const char* variable, long fallback) {
    const char* text = std::getenv(variable);
    long count = text ? std::atol(text) : 0;
    return count > 0 ? count : fallback;
}
