/*
 * Cuts a field's text out of a line, then turns such text into a coordinate, rounding before
 * evening.
 */
#include "raw_model.hpp"

#include "number_text.hpp"
#include "program_state.hpp"

#include <cmath>

std::string model_field(std::string_view line, int n) {
    std::size_t start = 0;
    for (int k = 0; k < n; ++k) {
        // Two spaces in a row enclose an empty field, which still counts.
        start = line.find(' ', start);
        if (start == std::string_view::npos) return "";
        ++start;
    }
    std::size_t end = line.find(' ', start);
    return std::string(line.substr(start, end == std::string_view::npos ? end : end - start));
}

double model_coordinate(std::string_view field) {
    double v = text_value(field);
    if (!keep_decimals) v = std::nearbyint(v);
    if (make_even) {
        // For -3, -1.5 is cut to -1, giving -2.
        double half = std::trunc(v * 0.5);
        v = half + half;
    }
    return v;
}
