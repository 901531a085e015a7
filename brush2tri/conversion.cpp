#include "brush2tri_conversion.hpp"

#include "brush2tri_channels.hpp"
#include "brush2tri_dialogue.hpp"
#include "channels.hpp"
#include "console.hpp"
#include "map_lines.hpp"
#include "progress.hpp"
#include "strings.hpp"

#include <string>

run_end brush2tri_conversion() {
    map_reader_state.in_brush = false;
    open_input(map_channel, map_file_name);
    // An empty MAP file leaves the RAW file as it was: it is not even created.
    if (file_length(map_channel) == 0) {
        print_line(screen, concat(char_text(0xFE), " This file is empty!"));
        close_all();
        return run_end::refused;
    }
    // The open files are compared once more: a link may reach the MAP file only now (a name of
    // its open descriptor), and nothing of it may be emptied.
    if (!open_output(raw_channel, raw_file_name)) {
        print_line(screen, concat(char_text(0xFE), " Filenames must differ."));
        close_all();
        return run_end::refused;
    }
    print_line(screen, "Converting...");
    progress_start(map_channel);
    // The end test follows every interpretation, which may itself have read a line ahead.
    do {
        // The line as read_line gives it, seen where the channel holds it: nothing is copied.
        interpret_map_line(read_line_view(map_channel));
    } while (!end_of_file(map_channel));
    progress_finish();
    close_all();
    return run_end::completed;
}
