#include "number_text.hpp"

// Placeholder: the conversions are being written.
wide_real times_ten(wide_real w) { return w; }
wide_real divide_53(wide_real a, wide_real) { return a; }
double to_real(wide_real) { return 0; }
wide_real wide_of_real(double) { return {false, 0, 0}; }
double text_value(std::string_view) { return 0; }
int numeric_length(std::string_view) { return 0; }
std::string real_text(double) { return "0"; }
double round_whole(double v) { return v; }
double integer_part(double v) { return v; }
std::string integer_text(std::int16_t n) { return std::to_string(n); }
