/*
 * Defines the conversion's shared globals and resets them together between runs.
 */
#include "program_state.hpp"

#include "trouble_tally.hpp"

std::string input_path;
map_reader map_reader_state{};

void reset_program_state() {
    input_path.clear();
    map_reader_state = map_reader{};
    forget_troubles();
}
