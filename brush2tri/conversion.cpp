#include "conversion.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "conversion_files.hpp"
#include "map_lines.hpp"
#include "program_state.hpp"
#include "progress.hpp"
#include "strings.hpp"
#include "troubles.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// A later piece of a long line that is taken as a plane line, a brace or a brush name changes
// what the RAW file holds; the pieces of long texture lines hold only numbers and change
// nothing. The line is looked at before it is interpreted, against the state it meets, and
// counts once, whatever its pieces hold.
[[gnu::noinline]] void look_at_read_marks(std::string_view line) {
    unsigned marks = take_read_marks(input_channel);
    if ((marks & later_piece) == 0) return;
    std::string_view stripped = trim_spaces_view(line);
    char c = stripped.empty() ? '\0' : stripped[0];
    bool meaningful = c == '{' || c == '}' || (c == '(' && map_reader_state.in_brush) ||
                      (c == '/' && stripped.find("BRUSH NAME") != std::string_view::npos);
    if (meaningful) note_line_trouble(trouble::long_line, line_number(input_channel));
}

} // namespace

run_end run_conversion() {
    map_reader_state.in_brush = false;
    // An empty input is refused before the output is touched, so an old output file survives;
    // the output is emptied only once it is known not to be the input.
    if (!open_conversion_files(input_channel, input_path, output_channel, output_letters))
        return run_end::refused;
    print_line(screen, "Converting...");
    progress_start(file_length(input_channel));
    // The end test follows every interpretation, which may itself have read a line ahead.
    do {
        // The line as read_line gives it, seen where the channel holds it: nothing is copied.
        std::string_view line = read_line_view(input_channel);
        if (read_marks(input_channel) != 0) look_at_read_marks(line);
        interpret_map_line(line);
    } while (!end_of_file(input_channel));
    progress_finish();
    // A file without a brush of planes has no line to point at: the first stands for it.
    if (!map_reader_state.brush_written) note_trouble(trouble::nothing_written, 1);
    // The RAW file is complete: now the user learns what of the MAP file it does not hold.
    close_and_warn(input_channel, trouble_kinds, warning_words_of);
    return run_end::completed;
}
