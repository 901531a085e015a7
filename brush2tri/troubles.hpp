// What a conversion met that makes its RAW file hold less than the MAP file shows, counted as it
// goes, and the warnings that tell the user after a completed run: for each kind one line on
// standard error, "LEVEL.MAP:12: warning: " with the line of the input where it was first met,
// the count, what happened and what to do.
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

// The troubles met in this run, by kind.
extern trouble_tally troubles[trouble_kinds];

// Forgets every trouble met, as at the start of a run.
void forget_troubles();
// Counts one of the kind at the given line of the input.
void note_trouble(trouble kind, std::int64_t line);
// The same, but a line counts once for the kind, whatever pieces it was read in.
void note_line_trouble(trouble kind, std::int64_t line);
// The warning for a kind met count times: the words after "LEVEL.MAP:12: warning: ".
std::string warning_text(trouble kind, std::int64_t count);
// Writes the warning of every kind met, in the order of the kinds, the input named as file;
// nothing when none was met. Kept out of line: it runs once, after the lines.
[[gnu::cold, gnu::noinline]] void print_warnings(std::string_view file);
