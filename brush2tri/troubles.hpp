// The kinds of what a conversion meets that makes its RAW file hold less than the MAP file
// shows, and the words of their warnings: the count, what happened and what to do. The runtime
// counts them (trouble_tally.hpp) and writes the warnings after a completed run,
// "LEVEL.MAP:12: warning: " and the words.
#pragma once

#include "trouble_tally.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// In the order the warnings are written.
enum class trouble {
    plane_outside_brush, // a "(" line directly in an entity or outside one: skipped
    long_line,           // a later piece of a long line taken as a plane line, a brace or a name
    skipped_block,       // a block in an entity that gave no plane line: a patch, for one
    nothing_written,     // no brush with planes: the RAW file is empty; told at line 1
};
inline constexpr int trouble_kinds = 4;

static_assert(trouble_kinds <= most_trouble_kinds);

// The words of the warning for a kind met as its tally says, for close_and_warn
// (trouble_tally.hpp).
std::string warning_words_of(int kind, const trouble_tally& tally);
