// The program-wide state of tri2brush: what the dialogue settles, and what the MAP writer keeps
// from one line to the next. reset_program_state gives it its start values.
#pragma once

#include "brush_shape.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// The RAW file is read on channel 1, the MAP file written on channel 2, its name the RAW file's
// with these letters for the extension.
inline constexpr int input_channel = 1;
inline constexpr int output_channel = 2;
inline constexpr std::string_view output_letters = "MAP";

// What the dialogue settles.
extern std::string input_path; // where the RAW file is on disk, UTF-8
extern bool make_even;         // coordinates rounded, then odd ones moved one step toward zero
extern bool keep_decimals;     // coordinates written as read, unrounded

// What the MAP writer keeps from one line to the next.
struct map_writer {
    bool brush_open;         // a brush block is open in the output
    bool brush_waiting;      // a name line's "{" and comments are held back (map_writer.hpp)
    std::int64_t brush_line; // the line of the input that began the open or waiting brush
    std::string brush_name;  // its name line, empty for one that a triangle line began
    brush_shape open_brush;  // the planes of the open brush, kept in open_brush_store
};
extern map_writer map_writer_state;

// Sets everything above to its start values and forgets the troubles met (trouble_tally.hpp):
// each run starts here, in main and in a test or fuzz target that makes several runs in one
// process. Kept out of line, as it runs once.
[[gnu::cold, gnu::noinline]] void reset_program_state();
