#include "program_state.hpp"

#include "troubles.hpp"

#include <climits>

std::string input_name;
std::string input_path;
std::string output_name;
bool make_even = false;
bool keep_decimals = false;
bool brush_open = false;
bool brush_waiting = false;
std::int64_t brush_line = 0;
std::string brush_name;
// An empty brush from the start, as clear_brush_shape makes one.
brush_shape open_brush{.planes = 0,
                       .kept = 0,
                       .store = &open_brush_store,
                       .next = open_brush_store.planes,
                       .small_sum = {},
                       .small_total = {},
                       .middle_sum = {},
                       .middle_exponent = INT_MIN,
                       .wide = false,
                       .wide_exponent = 0,
                       .wide_sum = {}};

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
