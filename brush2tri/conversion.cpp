#include "conversion.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "conversion_files.hpp"
#include "map_lines.hpp"
#include "program_state.hpp"
#include "progress.hpp"

run_end run_conversion() {
    map_reader_state.in_brush = false;
    // An empty input is refused before the output is touched, so an old output file survives;
    // the output is emptied only once it is known not to be the input.
    if (!open_conversion_files(input_channel, input_path, output_channel, output_letters))
        return run_end::refused;
    print_line(screen, "Converting...");
    progress_start(input_channel);
    // The end test follows every interpretation, which may itself have read a line ahead.
    do {
        // The line as read_line gives it, seen where the channel holds it: nothing is copied.
        interpret_map_line(read_line_view(input_channel));
    } while (!end_of_file(input_channel));
    progress_finish();
    close_all();
    return run_end::completed;
}
