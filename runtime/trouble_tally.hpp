// The troubles a conversion meets, counted by kind as it goes, and the warnings that tell the
// user of them after a completed run: a line on standard error for each kind met,
// "ROOM.RAW:12: warning: " and the words, at the line of the input where it was first met.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How often a kind of trouble was met, the lines of the first time and of the last, and the
// name given with the first (a brush's name line, for one).
struct trouble_tally {
    std::int64_t count;
    std::int64_t first_line;
    std::int64_t last_line;
    std::string first_name;
};
// The troubles met in this run, by kind: a program numbers its kinds from 0 (an enum of its
// own), in the order its warnings are written.
inline constexpr int most_trouble_kinds = 16;
extern trouble_tally troubles[most_trouble_kinds];

// Forgets every trouble met, as at the start of a run.
void forget_troubles();
// Counts one of the kind at the given line of the input.
void note_trouble(int kind, std::int64_t line);
// The same, but a line counts once for the kind, whatever pieces it was read in.
void note_line_trouble(int kind, std::int64_t line);
// The same as note_trouble, keeping name when this is the first of the kind.
void note_named_trouble(int kind, std::int64_t line, std::string_view name);
// The three for a kind of the program's own enum.
template <class kind>
void note_trouble(kind k, std::int64_t line) {
    note_trouble(static_cast<int>(k), line);
}
template <class kind>
void note_line_trouble(kind k, std::int64_t line) {
    note_line_trouble(static_cast<int>(k), line);
}
template <class kind>
void note_named_trouble(kind k, std::int64_t line, std::string_view name) {
    note_named_trouble(static_cast<int>(k), line, name);
}

// The words of a program's warning for a kind met as its tally says: those after
// "ROOM.RAW:12: warning: ".
using warning_words = std::string (*)(int kind, const trouble_tally& tally);
// Closes every channel, the output complete, then writes the warning of each of the first kinds
// met, in their order, the input of the channel named as it is on disk. Kept out of line: it
// runs once, after the lines.
[[gnu::cold, gnu::noinline]] void close_and_warn(int input_channel, int kinds, warning_words words);

// "3 triangle lines" or "1 triangle line".
std::string counted(std::int64_t count, std::string_view one, std::string_view many);
// Where the line of a warning stands among the count it tells of: "" for one, which is there,
// and " (the first is here)" for more.
std::string first_is_here(std::int64_t count);
