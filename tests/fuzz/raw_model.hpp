// A plain model of a RAW triangle line's fields and coordinates.
#pragma once

#include <string>
#include <string_view>

// The text between the n-th and the next single space; "" past the last one.
std::string model_field(std::string_view line, int n);
// The field's value under the options: rounded to nearest, ties to even (the C library's
// nearbyint) unless keep_decimals; then, with make_even, halved, cut toward zero and doubled.
double model_coordinate(std::string_view field);
