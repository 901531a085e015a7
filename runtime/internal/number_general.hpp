// The general steps of the number conversions, without the shortcuts that the public operations
// take where plain integer or double arithmetic gives the same bits (number_plain.hpp and
// number_digits.hpp). Kept callable so that the shortcuts can be checked against them.
#pragma once

#include "number_digits.hpp"
#include "number_text.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// The scan of scan_number, byte by byte through every rule.
number_scan scan_number_general(std::string_view text);
// The value of decimal_value, through wide_real steps alone.
double decimal_value_general(bool negative, std::uint64_t mantissa, int exponent);
// The digits of real_text for a finite, non-zero v, through wide_real steps alone.
decimal_digits general_digits(double v);
// The text of real_text, through wide_real steps alone.
std::string real_text_general(double v);
