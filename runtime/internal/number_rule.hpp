// The rule of the number conversions: every step as the format defines it, without the fast
// paths that the operations take where integer or double arithmetic gives the same bits
// (number_fast.hpp and number_digits.hpp). The operations fall back on it for whatever no fast
// path takes, and the tests check each fast path against it.
#pragma once

#include "number_digits.hpp"
#include "number_scan.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// The scan of scan_number, byte by byte through every rule.
number_scan scan_number_by_rule(std::string_view text);
// The value of decimal_value, through wide_real steps alone; stops with error 2 as it does.
double decimal_value_by_rule(bool negative, std::uint64_t mantissa, int exponent);
// The digits of real_text for a finite, non-zero v, through wide_real steps alone.
decimal_digits real_text_digits_by_rule(double v);
// The text of real_text, through wide_real steps alone. No program calls it: the tests compare
// real_text and its fast path (real_text_fast, number_digits.hpp) with it.
std::string real_text_by_rule(double v);
