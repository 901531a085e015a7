// The program-wide state of brush2tri: the names the dialogue settles, the channels of the
// conversion, and the state of the MAP line interpretation. Strings start empty and flags false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The input file is read on channel 1, the output file written on channel 2.
inline constexpr int input_channel = 1;
inline constexpr int output_channel = 2;
// The letters of the output file's extension, which replace the input's.
inline constexpr std::string_view output_letters = "RAW";

extern std::string input_name;  // the MAP file, upper case, with ".MAP" when that was defaulted
extern std::string input_path;  // where the MAP file is on disk, UTF-8
extern std::string output_name; // the RAW file derived from input_name

// What the MAP line interpretation keeps from one line to the next.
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

// The interpretation state for the whole run; all members false, empty or zero at start. Only
// the MAP line interpretation changes it.
extern map_reader map_reader_state;

// Sets the names and the interpretation state to their start values, and forgets the troubles
// met (trouble_tally.hpp): each run starts here, in main and in a fuzz target that makes several runs
// in one process. Kept out of line: it runs once, and inlined into main it made the conversion
// loop compiled there cost 0.6 % more instructions per line.
[[gnu::cold, gnu::noinline]] void reset_program_state();
