#include "conversion.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "map_writer.hpp"
#include "program_state.hpp"
#include "progress.hpp"
#include "raw_lines.hpp"
#include "strings.hpp"

#include <string_view>

run_end run_conversion() {
    open_input(input_channel, input_name);
    // An empty input is refused before the output is touched, so an old MAP file survives.
    if (file_length(input_channel) == 0) {
        print_line(screen, "\xFE This file is empty!");
        close_all();
        return run_end::refused;
    }
    // The names were compared in the dialogue, but a link may reach the input only now (a name
    // of the open descriptor) or may have been made while a question waited: the open file is
    // what counts, and it is left as it was.
    if (!open_output(output_channel, output_name)) {
        print_line(screen, "\xFE Filenames must differ.");
        close_all();
        return run_end::refused;
    }
    write_header();
    print_line(screen, "Converting...");
    progress_start(input_channel);

    // A non-empty file holds at least one line, so the end test comes after the body.
    do {
        // The trimmed line, trim_spaces(read_line(input_channel)), where the channel holds it: it
        // stays valid while only the output channel is written.
        std::string_view line = trim_spaces_view(read_line_view(input_channel));
        // Most lines are triangle lines that the writer knows at once, before they are
        // classified: that saves the scan of their first number.
        if (write_plane_at_once(line)) continue;
        switch (classify_line(line)) {
        case raw_line_kind::triangle: write_plane(line); break;
        case raw_line_kind::comment: write_comment(line); break;
        case raw_line_kind::name: start_brush(line); break;
        }
    } while (!end_of_file(input_channel));
    progress_finish();

    write_trailer();
    close_all();
    return run_end::completed;
}
