// The program-wide state of tri2brush: the names and options the dialogue settles, the channels
// of the conversion and the MAP writer's brush state. Strings start empty, flags false and
// counts 0.
#pragma once

#include "brush_shape.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// The RAW file is read on channel 1, the MAP file written on channel 2.
inline constexpr int input_channel = 1;
inline constexpr int output_channel = 2;
// The letters of the output file's extension, which replace the input's.
inline constexpr std::string_view output_letters = "MAP";

extern std::string input_name;  // the RAW file, upper case, with ".RAW" when that was defaulted
extern std::string input_path;  // where the RAW file is on disk, UTF-8
extern std::string output_name; // the MAP file derived from input_name
extern bool make_even;          // coordinates rounded, then odd ones moved one step toward zero
extern bool keep_decimals;      // coordinates written as read, unrounded
extern bool brush_open;         // a brush block is open in the output
extern bool brush_waiting;      // a name line's "{" and comments are held back (map_writer.hpp)
extern std::int64_t brush_line; // the line of the input that began the open or waiting brush
extern std::string brush_name;  // its name line, empty for one that a triangle line began
extern brush_shape open_brush;  // the planes of the open brush, kept in open_brush_store

// Sets the names, the options and the brush state to their start values, and forgets the
// troubles met (trouble_tally.hpp): each run starts here, in main and in a test or fuzz target that
// makes several runs in one process. Kept out of line, as brush2tri's is: it runs once.
[[gnu::cold, gnu::noinline]] void reset_program_state();
