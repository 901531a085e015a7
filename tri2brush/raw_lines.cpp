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
    return std::string(nth_field_view(text, n));
}

std::string_view nth_field_view(std::string_view text, std::int16_t n) {
    // Every single space separates: two in a row enclose an empty field.
    field_walk walk = field_from(text, 0);
    for (int k = 0; k < n; ++k) walk = field_from(text, walk.next);
    return walk.field;
}

field_walk field_from(std::string_view text, std::size_t from) {
    if (from > text.size()) return {std::string_view(), from}; // no space was left
    std::size_t space = text.find(' ', from);
    if (space == std::string_view::npos) return {text.substr(from), text.size() + 1};
    return {text.substr(from, space - from), space + 1};
}

bool any_char_in(std::string_view a, std::string_view b) {
    for (char c : a)
        if (b.find(c) != std::string_view::npos) return true;
    return false;
}

double coordinate(std::string_view line, std::int16_t n) {
    return field_coordinate(nth_field_view(line, n));
}

double field_coordinate(std::string_view field) {
    return scan_coordinate(scan_number(field)); // text_value of the field is its scan's value
}

double scan_coordinate(const number_scan& scan) {
    double v = scan_value(scan);
    if (!keep_decimals) v = round_whole(v);
    if (make_even) {
        // Halve, drop the fraction, double: an odd whole number moves one step toward zero.
        double half = integer_part(v * 0.5);
        v = half + half;
    }
    return v;
}
