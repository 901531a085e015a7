#include "conversion.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "map_lines.hpp"
#include "program_state.hpp"
#include "progress.hpp"

run_end run_conversion() {
    map_reader_state.in_brush = false;
    open_input(input_channel, input_name);
    // An empty MAP file leaves the RAW file as it was: it is not even created.
    if (file_length(input_channel) == 0) {
        print_line(screen, "\xFE This file is empty!");
        close_all();
        return run_end::refused;
    }
    // The open files are compared once more: a link may reach the MAP file only now (a name of
    // its open descriptor), and nothing of it may be emptied.
    if (!open_output(output_channel, output_name)) {
        print_line(screen, "\xFE Filenames must differ.");
        close_all();
        return run_end::refused;
    }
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
