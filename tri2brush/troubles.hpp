// The kinds of what a conversion meets that changes what its MAP file means, and the words of
// their warnings: the count, what happened and what to do about it. The runtime counts them
// (trouble_tally.hpp) and writes the warnings after a completed run, "ROOM.RAW:12: warning: "
// and the words.
#pragma once

#include "trouble_tally.hpp"

#include <cstdint>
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

static_assert(trouble_kinds <= most_trouble_kinds);

// The words of the warning for a kind met as its tally says, for close_and_warn
// (trouble_tally.hpp).
std::string warning_words_of(int kind, const trouble_tally& tally);
