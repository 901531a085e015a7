#include "conversion.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "conversion_files.hpp"
#include "map_writer.hpp"
#include "program_state.hpp"
#include "progress.hpp"
#include "raw_lines.hpp"
#include "strings.hpp"

#include <string_view>

run_end run_conversion() {
    // An empty input is refused before the output is touched, so an old output file survives;
    // the output is emptied only once it is known not to be the input.
    if (!open_conversion_files(input_channel, input_path, output_channel, output_letters))
        return run_end::refused;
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
