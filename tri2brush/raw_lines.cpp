#include "raw_lines.hpp"

#include "number_text.hpp"
#include "program_state.hpp"
#include "raw_lines_internal.hpp"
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

bool numbers_after_the_ninth(std::string_view line) {
    // Every single space separates; the fields from the tenth on.
    std::size_t from = 0;
    for (int fields = 0; fields < 9; ++fields) {
        std::size_t space = line.find(' ', from);
        if (space == std::string_view::npos) return false;
        from = space + 1;
    }
    while (from < line.size()) {
        std::size_t space = line.find(' ', from);
        std::string_view field = line.substr(
            from, space == std::string_view::npos ? std::string_view::npos : space - from);
        if (numeric_length(field) > 0) return true;
        if (space == std::string_view::npos) break;
        from = space + 1;
    }
    return false;
}

std::optional<trouble> field_trouble(std::string_view line) {
    // The fields as the coordinates take them: every single space separates, so two in a row
    // enclose an empty field. The line is trimmed: its first and last fields are never empty.
    bool empty = false, tab = false, not_a_number = false;
    int fields = 0;
    std::size_t from = 0;
    while (fields < 9) {
        std::size_t space = line.find(' ', from);
        std::string_view field = line.substr(
            from, space == std::string_view::npos ? std::string_view::npos : space - from);
        ++fields;
        if (field.empty())
            empty = true;
        else if (field.find('\t') != std::string_view::npos)
            tab = true;
        else if (static_cast<std::size_t>(numeric_length(field)) != field.size())
            not_a_number = true;
        if (space == std::string_view::npos) break;
        from = space + 1;
    }
    if (empty) return trouble::double_spaces;
    if (tab) return trouble::tab_in_fields;
    if (fields < 9) return trouble::too_few_fields;
    if (numbers_after_the_ninth(line)) return trouble::too_many_numbers;
    if (not_a_number) return trouble::not_a_number;
    return std::nullopt;
}
