#include "program_state.hpp"

std::string input_name;
std::string input_path;
std::string output_name;
map_reader map_reader_state{false, std::string(), false, 0, 0, 0, 0, false, false};
trouble_tally troubles[trouble_kinds] = {};
