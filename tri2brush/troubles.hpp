// What a conversion met that changes what its MAP file means, counted as it goes, and the
// warnings that tell the user after a completed run: for each kind one line on standard error,
// "ROOM.RAW:12: warning: " with the line of the input where it was first met, the count, what
// happened and what to do about it.
#pragma once

#include "trouble_tally.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// In the order the warnings are written.
enum class trouble {
    double_spaces,      // two spaces in a row among a triangle line's nine fields
    tab_in_fields,      // a tab among them: the numbers around it are one field
    too_few_fields,     // fewer than nine fields: the missing coordinates are 0
    too_many_numbers,   // a number after the ninth field, which is not read
    not_a_number,       // a field that is not wholly a number
    flat_triangle,      // corners on one line or in one point, as written in the MAP file
    repeated_triangle,  // the corners of an earlier triangle of the brush, in the same turn
    few_planes,         // a brush of fewer than four planes: no solid
    not_closed,         // a brush whose area vectors do not sum to zero, or flat as a whole
    not_convex,         // a closed brush with corners on both sides of its planes
    inside_out,         // a closed brush whose planes all face inward
    convexity_unjudged, // a closed brush of more planes than are kept for the corner test
    long_line,          // a later piece of a long line taken as a triangle or a name line
    nul_in_line,        // a line cut at a NUL
};
inline constexpr int trouble_kinds = 14;

// The troubles met in this run, by kind.
extern trouble_tally troubles[trouble_kinds];

// Forgets every trouble met, as at the start of a run.
void forget_troubles();
// Counts one of the kind at the given line of the input.
void note_trouble(trouble kind, std::int64_t line);
// The same, but a line counts once for the kind, whatever pieces it was read in.
void note_line_trouble(trouble kind, std::int64_t line);
// Counts a brush of the kind that began at the line, named by its name line (empty for none).
void note_brush_trouble(trouble kind, std::int64_t line, std::string_view name);
// The trouble of a trimmed triangle line's fields, the first of the five field kinds above
// that it has: two spaces in a row or a tab among the first nine fields, fewer than nine, a
// number after the ninth, a field that is not a number as text_value reads numbers.
std::optional<trouble> field_trouble(std::string_view line);
// Whether a number stands in a field after the ninth of a trimmed triangle line, which holds
// more than nine fields; for the lines the fast stages take, which look only at the nine.
bool numbers_after_the_ninth(std::string_view line);
// The warning for a kind met count times, the first in the brush of that name when the kind is
// a brush's: the words after "ROOM.RAW:12: warning: ".
std::string warning_text(trouble kind, std::int64_t count, std::string_view brush_name = {});
// Writes the warning of every kind met, in the order of the kinds, the input named as file;
// nothing when none was met. Kept out of line: it runs once, after the lines.
[[gnu::cold, gnu::noinline]] void print_warnings(std::string_view file);
