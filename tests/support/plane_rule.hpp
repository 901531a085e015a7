// The plane line of a RAW triangle line by the rule alone, the oracle of the tests of
// tri2brush's plane writer and its fast paths: the fields found by the counting steps, one
// character at a time; each value by the runtime's number rule, without a fast path; rounded and
// made even by the steps of the options; written by the rule of real_text.
// It calls nothing of tri2brush, so that a fault of the program cannot hide in its own oracle.
// No field handed to it may be too large for a real.
#pragma once

#include "number_rule.hpp"
#include "number_text.hpp"
#include "strings.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// True when some byte of a equals some byte of b, each pair compared in turn; false when either
// is empty.
inline bool any_char_in(std::string_view a, std::string_view b) {
    for (char x : a)
        for (char y : b)
            if (x == y) return true;
    return false;
}

// Fields 0 to count - 1 of text by the counting steps: a position p and a count m; for each
// field p moves on by m, and m counts on one character at a time until that character is a
// space or m passes the length of the text; the field is the m - 1 characters after p. Past the
// last space every field is empty.
inline std::vector<std::string> fields_by_rule(const std::string& text, int count) {
    int length = static_cast<int>(text.size());
    // The one character at the 1-based position, as mid_text(text, at, 1) gives it: the empty
    // text past the end. (Taken in place: the tests ask for millions of lines.)
    auto character_at = [&](int at) {
        return at <= length ? std::string_view(text).substr(static_cast<std::size_t>(at - 1), 1)
                            : std::string_view();
    };
    std::vector<std::string> fields;
    fields.reserve(static_cast<std::size_t>(count));
    int p = 0, m = 0;
    for (int k = 0; k < count; ++k) {
        p += m;
        m = 0;
        do {
            ++m;
        } while (!any_char_in(character_at(p + m), " ") && m <= length);
        fields.push_back(
            mid_text(text, static_cast<std::int16_t>(p + 1), static_cast<std::uint16_t>(m - 1)));
    }
    return fields;
}

// The value of a field, the number at its start, by the rule: +0 when it holds none.
inline double value_by_rule(const std::string& field) {
    number_scan scan = scan_number_by_rule(field);
    if (scan.length == 0) return 0;
    if (!scan.decimal) return scan.integer_value;
    return decimal_value_by_rule(scan.negative, scan.mantissa, scan.exponent);
}

// The coordinate of a field under the options: rounded to a whole number, ties to even, unless
// decimals are kept; then, made even, halved, cut toward zero and doubled.
inline double coordinate_by_rule(const std::string& field, bool make_even, bool keep_decimals) {
    double v = value_by_rule(field);
    if (!keep_decimals) v = round_whole(v);
    if (make_even) {
        double half = integer_part(v * 0.5);
        v = half + half;
    }
    return v;
}

// The text of that coordinate, by the rule of real_text.
inline std::string coordinate_text_by_rule(const std::string& field, bool make_even,
                                           bool keep_decimals) {
    return real_text_by_rule(coordinate_by_rule(field, make_even, keep_decimals));
}

// The nine coordinates of a line of those fields (fields 0 to 8, as fields_by_rule gives
// them) as a plane line holds them between its first "( " and its last " ) ": one space apart
// within a corner, " ) ( " between the corners.
inline std::string coordinates_of_fields(const std::vector<std::string>& fields, bool make_even,
                                         bool keep_decimals) {
    std::string text;
    for (int n = 0; n < 9; ++n) {
        if (n > 0) text += n % 3 == 0 ? " ) ( " : " ";
        text +=
            coordinate_text_by_rule(fields[static_cast<std::size_t>(n)], make_even, keep_decimals);
    }
    return text;
}

// The same for a line.
inline std::string coordinates_by_rule(const std::string& line, bool make_even,
                                       bool keep_decimals) {
    return coordinates_of_fields(fields_by_rule(line, 9), make_even, keep_decimals);
}

// The plane line around the coordinates that coordinates_by_rule gives, with its CR LF: the
// three corners, then the texture text.
inline std::string plane_of_coordinates(const std::string& coordinates) {
    return "( " + coordinates + " ) sky1 0 0 0 1.000000 1.000000\r\n";
}

// The plane line of a triangle line.
inline std::string plane_by_rule(const std::string& line, bool make_even, bool keep_decimals) {
    return plane_of_coordinates(coordinates_by_rule(line, make_even, keep_decimals));
}
