#include "program_state.hpp"

std::string input_name;
std::string input_path;
std::string output_name;
bool make_even = false;
bool keep_decimals = false;
bool brush_open = false;
bool brush_waiting = false;
std::int64_t brush_line = 0;
brush_shape open_brush{};
trouble_tally troubles[trouble_kinds] = {};
