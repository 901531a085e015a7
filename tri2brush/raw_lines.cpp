#include "raw_lines.hpp"

#include "number_text.hpp"
#include "program_state.hpp"
#include "strings.hpp"

raw_line_kind classify_line(std::string_view line) {
    if (numeric_length(line) > 0) return raw_line_kind::triangle;
    if (find_text(line, " ") > 0) return raw_line_kind::comment;
    return raw_line_kind::name;
}

std::string_view nth_field(std::string_view text, std::int16_t n) {
    // Every single space separates: two in a row enclose an empty field.
    std::size_t from = 0;
    for (int k = 0; k < n; ++k) {
        std::size_t space = text.find(' ', from);
        if (space == std::string_view::npos) return {}; // no space was left
        from = space + 1;
    }
    std::size_t space = text.find(' ', from);
    return text.substr(from, space == std::string_view::npos ? text.size() - from : space - from);
}

double coordinate(std::string_view line, std::int16_t n) {
    double v = text_value(nth_field(line, n));
    if (!keep_decimals) v = round_whole(v);
    if (make_even) {
        // Halve, drop the fraction, double: an odd whole number moves one step toward zero.
        double half = integer_part(v * 0.5);
        v = half + half;
    }
    return v;
}
