// The program-wide state of brush2tri: what the dialogue settles, and what the interpretation of
// the MAP lines keeps from one line to the next. reset_program_state gives it its start values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The MAP file is read on channel 1, the RAW file written on channel 2, its name the MAP file's
// with these letters for the extension.
inline constexpr int input_channel = 1;
inline constexpr int output_channel = 2;
inline constexpr std::string_view output_letters = "RAW";

// What the dialogue settles.
extern std::string input_path; // where the MAP file is on disk, UTF-8

// What the interpretation of the MAP lines keeps from one line to the next.
struct map_reader {
    bool in_brush;               // a brush is open; its plane lines are converted
    std::string brush_name;      // the name for the current or the next brush; empty: none yet
    bool name_written;           // the name line of the current brush is in the RAW file
    std::int16_t unnamed_count;  // the number of the next counter name; wraps after 32767
    std::int64_t saved_position; // where the MAP file stood before the look-ahead of a "{"
    int depth;                   // "{" lines less "}" lines so far, never below 0
    std::int64_t block_start;    // where the line after the "{" of the block open directly in an
                                 // entity begins
    bool block_converted;        // a plane line of that block, or of one in it, was converted
    bool brush_written;          // a brush's name line is in the RAW file
};
extern map_reader map_reader_state;

// Sets everything above to its start values and forgets the troubles met (trouble_tally.hpp):
// each run starts here, in main and in a fuzz target that makes several runs in one process.
// Kept out of line, as it runs once (docs/performance.md says what inlining it cost).
[[gnu::cold, gnu::noinline]] void reset_program_state();
