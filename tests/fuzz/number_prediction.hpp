// Telling, before text_value is called, whether it will stop with error 2 or give a zero.
#pragma once

#include "number_scan.hpp"

#include <string_view>

// How text_value of a text ends.
enum class value_outcome {
    plain,     // a finite double, not zero from an underflow
    zero,      // +0 (no number, or a zero mantissa), or a zero of the sign from an underflow
    overflows, // the stop with error 2
};

// What text_value of text will do, worked out from the scan and the wide_real steps alone.
value_outcome predict_value(std::string_view text);
