/*
 * Defines the globals one run shares and puts them, with the trouble tallies, back to empty.
 */
#include "program_state.hpp"

#include "troubles.hpp"

std::string input_name;
std::string input_path;
std::string output_name;
map_reader map_reader_state{};

void reset_program_state() {
    input_name.clear();
    input_path.clear();
    output_name.clear();
    map_reader_state = map_reader{};
    forget_troubles();
}
