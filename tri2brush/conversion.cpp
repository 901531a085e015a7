#include "conversion.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "conversion_files.hpp"
#include "map_writer.hpp"
#include "program_state.hpp"
#include "progress.hpp"
#include "raw_lines.hpp"
#include "strings.hpp"
#include "troubles.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The read marks of the line just read: a NUL that cut it, and a later piece of a long line
// that is read as a triangle or a name line. A piece that continues a comment changes nothing
// a reader sees and is no trouble. A line counts once, whatever its pieces hold.
[[gnu::noinline]] void look_at_read_marks(std::string_view line) {
    unsigned marks = take_read_marks(input_channel);
    std::int64_t number = line_number(input_channel);
    if ((marks & cut_at_nul) != 0) note_line_trouble(trouble::nul_in_line, number);
    if ((marks & later_piece) != 0 && classify_line(line) != raw_line_kind::comment)
        note_line_trouble(trouble::long_line, number);
}

} // namespace

run_end run_conversion() {
    // An empty input is refused before the output is touched, so an old output file survives;
    // the output is emptied only once it is known not to be the input.
    if (!open_conversion_files(input_channel, input_path, output_channel, output_letters))
        return run_end::refused;
    write_header();
    print_line(screen, "Converting...");
    progress_start(file_length(input_channel));

    // A non-empty file holds at least one line, so the end test comes after the body.
    do {
        // The trimmed line, trim_spaces(read_line(input_channel)), where the channel holds it: it
        // stays valid while only the output channel is written.
        std::string_view line = trim_spaces_view(read_line_view(input_channel));
        if (read_marks(input_channel) != 0) look_at_read_marks(line);
        // Most lines are triangle lines that the writer's fast path takes before they are
        // classified: that saves the scan of their first number.
        if (write_plane_fast(line)) continue;
        switch (classify_line(line)) {
        case raw_line_kind::triangle: write_plane(line); break;
        case raw_line_kind::comment: write_comment(line); break;
        case raw_line_kind::name: start_brush(line); break;
        }
    } while (!end_of_file(input_channel));
    progress_finish();

    write_trailer();
    // The MAP file is complete: now the user learns what in it may not be what was meant.
    close_and_warn(input_channel, trouble_kinds, warning_words_of);
    return run_end::completed;
}
