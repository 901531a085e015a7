// The MAP writer.
//
// Every plane stands in a brush and no brush is empty, so that editors open the file: a name
// line's "{" and name comment, and the comment lines after them, wait (65,536 bytes at most)
// for the group's first triangle line and are then written as they stand; a group without
// triangles leaves its name comment and comments as comment lines. A triangle line before the
// first name line opens a brush as an empty name line would. Each plane's values go to the open
// brush's shape (brush_shape.hpp), and each brush is judged at its end (brush_judgement.hpp);
// what they and the lines' fields show is noted as troubles (troubles.hpp).
#include "map_writer.hpp"

#include "brush_judgement.hpp"
#include "brush_shape.hpp"
#include "channels.hpp"
#include "console.hpp"
#include "plane_text.hpp"
#include "plane_values.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"
#include "troubles.hpp"

#include <cstdint>

namespace {

constexpr print_target map_file = to_channel(output_channel);

// The writer's state from one line to the next (program_state.hpp).
map_writer& state = map_writer_state;

// The most bytes a name line's "{", name comment and comment lines wait for the group's first
// triangle line: a group of more comments than that is written as a brush at once.
constexpr std::size_t most_waiting_bytes = 65536;

// A plane of the open brush was written: what its shape showed is a trouble of the line just
// read.
[[gnu::cold, gnu::noinline]] void note_plane_troubles(unsigned shape) {
    std::int64_t line = line_number(input_channel);
    if ((shape & flat_plane) != 0) note_trouble(trouble::flat_triangle, line);
    if ((shape & repeated_plane) != 0) note_trouble(trouble::repeated_triangle, line);
}
inline void count_plane(unsigned shape) {
    if (shape != 0) [[unlikely]]
        note_plane_troubles(shape);
}

// Adds a plane a fast path made at text to the open brush; gives what its shape showed.
// Coordinates of at most eight digits before their point and after it come from the digits the
// fast path left, whole numbers below 10^8 < 2^30, decimals below 2^40 over their finest unit;
// other coordinates are read from the text.
unsigned add_fast_plane(const char* text, const coordinate_digits& digits) {
    // The values go where the brush keeps them.
    kept_plane& plane = next_plane(state.open_brush);
    int exponent = 0;
    if (digits.usable) {
        switch (coordinate_values_of(digits, plane.c, exponent)) {
        case digit_values::small: return add_small_plane(state.open_brush, plane);
        case digit_values::middle: return add_middle_plane(state.open_brush, plane, exponent);
        case digit_values::unusable: break;
        }
    }
    written_number coordinates[9];
    read_plane_coordinates(text + 2, coordinates); // after "( "
    return add_written_plane(state.open_brush, coordinates);
}

// The troubles of a brush's shape, judged now that it is complete, counted at the line it began.
void judge_open_brush() {
    trouble kind;
    switch (judge_brush(state.open_brush)) {
    case brush_verdict::sound: return;
    case brush_verdict::few_planes: kind = trouble::few_planes; break;
    case brush_verdict::not_closed: kind = trouble::not_closed; break;
    case brush_verdict::not_convex: kind = trouble::not_convex; break;
    case brush_verdict::inside_out: kind = trouble::inside_out; break;
    case brush_verdict::not_judged: kind = trouble::convexity_unjudged; break;
    default: return;
    }
    note_named_trouble(kind, state.brush_line, state.brush_name);
}

// The shape of the open brush is judged, and it is closed.
void end_brush() {
    judge_open_brush();
    print_line(map_file, "}");
    state.brush_open = false;
}

// The group before a name line, or before the end, is over. A brush that waits for its first
// plane is none: its "{" goes, its name comment and comments stay as comment lines.
void end_group() {
    if (state.brush_waiting) {
        release_output_after_first_line(output_channel);
        state.brush_waiting = false;
    } else if (state.brush_open) {
        end_brush();
    }
}

// A triangle line comes while no brush is open: the waiting brush is written as it stands, or,
// before the first name line, a brush opens as an empty name line would open it.
[[gnu::noinline]] void open_brush_for_a_plane() {
    if (state.brush_waiting) {
        release_output(output_channel);
        state.brush_waiting = false;
    } else {
        print_line(map_file, "{");
        print_line(map_file, "// Brush name -- '' //");
        state.brush_line = line_number(input_channel);
        state.brush_name.clear();
        clear_brush_shape(state.open_brush, open_brush_store);
    }
    state.brush_open = true;
}

// A line a fast path took holds more than nine fields: a number among those after the ninth is
// a trouble.
[[gnu::cold, gnu::noinline]] void note_numbers_after_the_ninth(std::string_view line) {
    if (numbers_after_the_ninth(line))
        note_trouble(trouble::too_many_numbers, line_number(input_channel));
}

} // namespace

void write_header() {
    print_line(map_file, "{");
    print_line(map_file, "\"classname\" \"worldspawn\"");
    print_line(map_file, "\"wad\" \"textures.wad\"");
}

void write_plane(std::string_view line) {
    if (!state.brush_open) open_brush_for_a_plane();
    std::optional<trouble> fields = field_trouble(line);
    if (fields) note_trouble(*fields, line_number(input_channel));
    written_number coordinates[9];
    plane_text_by_rule(line, coordinates);
    count_plane(add_written_plane(state.open_brush, coordinates));
}

bool write_plane_fast(std::string_view line) {
    // A fast path makes its bytes where the channel's next bytes go, and they count only when
    // output_taken counts them: a line that no fast path takes has nothing to undo.
    char* room = output_room(output_channel);
    coordinate_digits digits;
    char* end = plane_text_fast(line, room, digits);
    if (!end) return false;
    if (!state.brush_open) [[unlikely]] {
        // A brush's first plane: the brush opens, and the line is made again after it.
        open_brush_for_a_plane();
        return write_plane_fast(line);
    }
    unsigned shape = add_fast_plane(room, digits);
    output_taken(output_channel, static_cast<std::size_t>(end - room));
    count_plane(shape);
    // The fast paths read nine fields: what follows them is looked at only when there is any.
    if (digits.more_fields) [[unlikely]]
        note_numbers_after_the_ninth(line);
    return true;
}

void write_comment(std::string_view line) {
    print_text(map_file, "// ");
    print_line(map_file, line);
    // Comments past the limit of what may wait made the channel write the brush as it stands.
    if (state.brush_waiting && !output_held(output_channel)) {
        state.brush_waiting = false;
        state.brush_open = true;
    }
}

void start_brush(std::string_view line) {
    end_group();
    hold_output(output_channel, most_waiting_bytes);
    print_line(map_file, "{");
    print_text(map_file, "// Brush name -- '");
    print_text(map_file, line);
    print_line(map_file, "' //");
    state.brush_waiting = true;
    state.brush_line = line_number(input_channel);
    state.brush_name = line;
    clear_brush_shape(state.open_brush, open_brush_store);
}

void write_trailer() {
    end_group();
    print_line(map_file, "}");
}
