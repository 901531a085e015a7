// What a conversion met that changes what its MAP file means, counted as it goes, and the
// warnings that tell the user after a completed run: for each kind one line on standard error
// with the count, the line of the input where it was first met, and what to do about it.
#pragma once

#include "trouble_tally.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// In the order the warnings are written.
enum class trouble {
    double_spaces,  // two spaces in a row among a triangle line's nine fields
    tab_in_fields,  // a tab among them: the numbers around it are one field
    too_few_fields, // fewer than nine fields: the missing coordinates are 0
    not_a_number,   // a field that is not wholly a number
    flat_triangle,  // corners on one line or in one point, as written in the MAP file
    few_planes,     // a brush of fewer than four planes: no solid
    inward_brush,   // a brush wound counter-clockwise seen from outside
    long_line,      // a later piece of a long line taken as a triangle or a name line
    nul_in_line,    // a line cut at a NUL
};
inline constexpr int trouble_kinds = 9;

// The troubles met in this run, by kind.
extern trouble_tally troubles[trouble_kinds];

// Forgets every trouble met, as at the start of a run.
void forget_troubles();
// Counts one of the kind at the given line of the input.
void note_trouble(trouble kind, std::int64_t line);
// The same, but a line counts once for the kind, whatever pieces it was read in.
void note_line_trouble(trouble kind, std::int64_t line);
// The trouble of a trimmed triangle line's first nine fields, the first of the four field kinds
// above that it has: two spaces in a row, a tab, fewer than nine fields, a field that is not a
// number as text_value reads numbers.
std::optional<trouble> field_trouble(std::string_view line);
// The warning for a kind met count times, first at the line: the words after the program's name.
std::string warning_text(trouble kind, std::int64_t count, std::int64_t line);
// Writes the warning of every kind met, in the order of the kinds; nothing when none was met.
// Kept out of line: it runs once, after the lines.
[[gnu::cold, gnu::noinline]] void print_warnings();
