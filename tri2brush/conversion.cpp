#include "conversion.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "map_writer.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"
#include "strings.hpp"

#include <string>

void run_conversion() {
    open_input(1, input_name);
    // An empty input is refused before the output is touched, so an old MAP file survives.
    if (file_length(1) == 0) {
        print_line(screen, "\xFE This file is empty!");
        close_all();
        return;
    }
    open_output(2, output_name);
    write_header();
    print_line(screen, "Converting...");

    // A non-empty file holds at least one line, so the end test comes after the body.
    do {
        // In place of trim_spaces(read_line(1)): the same bytes, in storage that is kept.
        current_line.assign(trim_spaces_view(read_line_view(1)));
        switch (classify_line(current_line)) {
        case raw_line_kind::triangle: write_plane(current_line); break;
        case raw_line_kind::comment: write_comment(current_line); break;
        case raw_line_kind::name: start_brush(current_line); break;
        }
    } while (!end_of_file(1));

    write_trailer();
    close_all();
}
