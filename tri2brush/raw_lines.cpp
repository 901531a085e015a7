#include "raw_lines.hpp"

#include "number_text.hpp"
#include "program_state.hpp"
#include "strings.hpp"

raw_line_kind classify_line(std::string_view line) {
    if (numeric_length(line) > 0) return raw_line_kind::triangle;
    if (find_text(line, " ") > 0) return raw_line_kind::comment;
    return raw_line_kind::name;
}

std::string nth_field(std::string_view text, std::int16_t n) {
    // Every single space separates: two in a row enclose an empty field.
    std::size_t start = 0;
    for (int k = 0; k < n; ++k) {
        std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) return std::string();
        start = space + 1;
    }
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    return std::string(text.substr(start, end - start));
}

bool any_char_in(std::string_view a, std::string_view b) {
    for (char c : a)
        if (b.find(c) != std::string_view::npos) return true;
    return false;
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
