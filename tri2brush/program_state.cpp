/*
 * Defines the globals that the dialogue and the MAP writer share, and the function that sets them
 * back between runs. The start values stand twice, in the initializers and in the reset's
 * assignments, so a change to one must be made in the other.
 */
#include "program_state.hpp"

#include "trouble_tally.hpp"

#include <climits>

std::string input_path;
// Applied after the rounding, which keep_decimals skips: 7.9 becomes 8 and stays 8, but with both
// options set it is halved to 3.95, cut to 3 and doubled to 6.
bool make_even = false;
bool keep_decimals = false;
// No brush yet, and an empty one in the store, as clear_brush_shape makes one.
map_writer map_writer_state{.brush_open = false,
                            .brush_waiting = false,
                            .brush_line = 0,
                            .brush_name = {},
                            .open_brush = {.planes = 0,
                                           .kept = 0,
                                           .store = &open_brush_store,
                                           .next = open_brush_store.planes,
                                           .small_sum = {},
                                           .small_total = {},
                                           .middle_sum = {},
                                           .middle_exponent = INT_MIN,
                                           .wide = false,
                                           .wide_exponent = 0,
                                           .wide_sum = {}}};

void reset_program_state() {
    input_path.clear();
    make_even = false;
    keep_decimals = false;
    map_writer& state = map_writer_state;
    state.brush_open = false;
    state.brush_waiting = false;
    state.brush_line = 0;
    state.brush_name.clear();
    clear_brush_shape(state.open_brush, open_brush_store);
    // The tally is kept apart from the state above; left alone, its counts would carry into the
    // next run's warnings.
    forget_troubles();
}
