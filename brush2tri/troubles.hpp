// What a conversion met that makes its RAW file hold less than the MAP file shows, counted as it
// goes, and the warnings that tell the user after a completed run: for each kind one line on
// standard error with the count, the line of the input where it was first met, and what to do.
#pragma once

#include "trouble_tally.hpp"

#include <cstdint>
#include <string>

// In the order the warnings are written.
enum class trouble {
    plane_outside_brush, // a "(" line directly in an entity or outside one: skipped
    long_line,           // a later piece of a long line taken as a plane line, a brace or a name
    skipped_block,       // a block in an entity that gave no plane line: a patch, for one
    nothing_written,     // no brush with planes: the RAW file is empty
};
inline constexpr int trouble_kinds = 4;

// The troubles met in this run, by kind.
extern trouble_tally troubles[trouble_kinds];

// Forgets every trouble met, as at the start of a run.
void forget_troubles();
// Counts one of the kind at the given line of the input.
void note_trouble(trouble kind, std::int64_t line);
// The same, but a line counts once for the kind, whatever pieces it was read in.
void note_line_trouble(trouble kind, std::int64_t line);
// The warning for a kind met count times, first at the line: the words after the program's name.
std::string warning_text(trouble kind, std::int64_t count, std::int64_t line);
// Writes the warning of every kind met, in the order of the kinds; nothing when none was met.
// Kept out of line: it runs once, after the lines.
[[gnu::cold, gnu::noinline]] void print_warnings();
