#include "program_state.hpp"

#include "troubles.hpp"

std::string input_name;
std::string input_path;
std::string output_name;
bool make_even = false;
bool keep_decimals = false;
bool brush_open = false;
bool brush_waiting = false;
std::int64_t brush_line = 0;
std::string brush_name;
brush_shape open_brush{};

void reset_program_state() {
    input_name.clear();
    input_path.clear();
    output_name.clear();
    make_even = false;
    keep_decimals = false;
    brush_open = false;
    brush_waiting = false;
    brush_line = 0;
    brush_name.clear();
    clear_brush_shape(open_brush, open_brush_store);
    forget_troubles();
}
