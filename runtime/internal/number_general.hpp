// The general steps of the number conversions, without the shortcuts that the public operations
// take where plain integer or double arithmetic gives the same bits. Kept callable so that the
// shortcuts can be checked against them.
#pragma once

#include "number_text.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The scan of scan_number, byte by byte through every rule.
number_scan scan_number_general(std::string_view text);
// The value of decimal_value, through wide_real steps alone.
double decimal_value_general(bool negative, std::uint64_t mantissa, int exponent);
// The text of real_text, through wide_real steps alone.
std::string real_text_general(double v);

// The shortcuts alone, for the values they take; nothing (a length of 0) for the others.
// The scan of a text of the common shape: sign, up to 18 digits and a point, no exponent part.
number_scan scan_plain_decimal(std::string_view text);
// The length numeric_length gives for a text of the common shape (sign, digits and a point, no
// exponent part), without reading the value.
std::size_t plain_number_length(std::string_view text);
// m * 10^E (m not zero) in double arithmetic, unsigned.
std::optional<double> plain_decimal_value(std::uint64_t mantissa, int exponent);
// real_text of a whole value below 10^15, or of a value from 2^-10 to below 2^63.
std::optional<std::string> real_text_shortcut(double v);
