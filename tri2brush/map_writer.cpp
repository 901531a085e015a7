#include "map_writer.hpp"

#include "brush_judgement.hpp"
#include "channels.hpp"
#include "console.hpp"
#include "digit_runs.hpp"
#include "digits_value.hpp"
#include "field_text.hpp"
#include "number_text.hpp"
#include "plane_geometry.hpp"
#include "plane_text.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"
#include "troubles.hpp"
#include "whole_number_plane.hpp"
#include "written_coordinates.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr print_target map_file = to_channel(output_channel);

// The texture name, its two offsets, its rotation and its two scales: the same on every plane.
constexpr std::string_view texture_text = "sky1 0 0 0 1.000000 1.000000";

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

// The plane line by the rule: each coordinate from its own field and its text printed on its
// own, so that a number too large for a real stops the program in coordinate() with the line cut
// after the coordinates before it.
void write_plane_by_rule(std::string_view line) {
    written_number coordinates[9];
    for (int corner = 0; corner < 3; ++corner) {
        print_text(map_file, "( ");
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0) print_char(map_file, ' ');
            auto n = static_cast<std::int16_t>(3 * corner + axis);
            std::string text = real_text(coordinate(line, n));
            print_text(map_file, text);
            coordinates[n] = read_written_number(text);
        }
        print_text(map_file, " ) ");
    }
    print_line(map_file, texture_text);
    count_plane(add_written_plane(open_brush, coordinates));
}

// Adds a plane a fast stage made at text to the open brush; gives what its shape showed.
// Coordinates of at most eight digits before their point and after it come from the digits the
// stage left, whole numbers below 10^8 < 2^30, decimals below 2^40 over their finest unit;
// other coordinates are read from the text.
unsigned add_fast_plane(const char* text, const coordinate_digits& digits) {
    // The values go where the brush keeps them.
    kept_plane& plane = next_plane(open_brush);
    int exponent = 0;
    if (digits.usable) {
        switch (coordinate_values_of(digits, plane.c, exponent)) {
        case plane_values::small: return add_small_plane(open_brush, plane);
        case plane_values::middle: return add_middle_plane(open_brush, plane, exponent);
        case plane_values::unusable: break;
        }
    }
    written_number coordinates[9];
    read_plane_coordinates(text + 2, coordinates); // after "( "
    return add_written_plane(open_brush, coordinates);
}

// The troubles of a brush's shape, judged now that it is complete, counted at the line it began.
void judge_open_brush() {
    trouble kind;
    switch (judge_brush(open_brush)) {
    case brush_verdict::sound: return;
    case brush_verdict::few_planes: kind = trouble::few_planes; break;
    case brush_verdict::not_closed: kind = trouble::not_closed; break;
    case brush_verdict::not_convex: kind = trouble::not_convex; break;
    case brush_verdict::inside_out: kind = trouble::inside_out; break;
    case brush_verdict::not_judged: kind = trouble::convexity_unjudged; break;
    default: return;
    }
    note_named_trouble(kind, brush_line, brush_name);
}

// The shape of the open brush is judged, and it is closed.
void end_brush() {
    judge_open_brush();
    print_line(map_file, "}");
    brush_open = false;
}

// The group before a name line, or before the end, is over. A brush that waits for its first
// plane is none: its "{" goes, its name comment and comments stay as comment lines.
void end_group() {
    if (brush_waiting) {
        release_output_after_first_line(output_channel);
        brush_waiting = false;
    } else if (brush_open) {
        end_brush();
    }
}

// A triangle line comes while no brush is open: the waiting brush is written as it stands, or,
// before the first name line, a brush opens as an empty name line would open it.
[[gnu::noinline]] void open_brush_for_a_plane() {
    if (brush_waiting) {
        release_output(output_channel);
        brush_waiting = false;
    } else {
        print_line(map_file, "{");
        print_line(map_file, "// Brush name -- '' //");
        brush_line = line_number(input_channel);
        brush_name.clear();
        clear_brush_shape(open_brush, open_brush_store);
    }
    brush_open = true;
}

// What follows the last coordinate of a plane line, " ) ", the texture text and CR LF, with
// zeros after it: the fast path copies it in three blocks (the compiler may copy 34 bytes at
// once with a string instruction that is slow to start).
constexpr std::size_t plane_end_size = 3 + texture_text.size() + 2;
constexpr std::array<char, 40> plane_end = [] {
    std::array<char, 40> bytes{};
    std::string_view(" ) ").copy(bytes.data(), 3);
    texture_text.copy(bytes.data() + 3, texture_text.size());
    std::string_view("\r\n").copy(bytes.data() + 3 + texture_text.size(), 2);
    return bytes;
}();
static_assert(plane_end_size <= plane_end.size());
// The plane line of a fast stage: "( ", the coordinates, the end.
static_assert(2 + std::max(whole_number_plane_room, fixed_point_plane_room) + plane_end.size() <=
              output_room_size);

// A line a fast stage took holds more than nine fields: a number among those after the ninth is
// a trouble.
[[gnu::cold, gnu::noinline]] void note_numbers_after_the_ninth(std::string_view line) {
    if (numbers_after_the_ninth(line))
        note_trouble(trouble::too_many_numbers, line_number(input_channel));
}

// The line as the fast stages read it, with line_slack spaces after it, put eight at a time.
char padded_line[longest_line + line_slack];
static_assert(line_slack % 8 == 0);

// The plane line of a line that a fast stage takes whole, made at out, and the digits of its
// coordinates; gives its end, or null when no stage takes the line (the bytes at out and the
// digits mean nothing then). Longer lines than the channel gives are left to the rule.
char* fast_plane_text(std::string_view line, char* out, coordinate_digits& digits) {
    if (line.size() > longest_line) return nullptr;
    std::memcpy(padded_line, line.data(), line.size());
    // Eight spaces at a time: the compiler may turn a memset into a string instruction that is
    // slow to start.
    std::uint64_t spaces = every_byte(' ');
    for (std::size_t at = 0; at < line_slack; at += 8)
        std::memcpy(padded_line + line.size() + at, &spaces, 8);
    std::memcpy(out, "( ", 2);
    std::string_view padded(padded_line, line.size());
    char* end = whole_number_plane_text(padded, out + 2, make_even, digits);
    if (!end) end = fixed_point_plane_text(padded, out + 2, make_even, keep_decimals, digits);
    if (!end) return nullptr;
    std::memcpy(end, plane_end.data(), 16);
    std::memcpy(end + 16, plane_end.data() + 16, 16);
    std::memcpy(end + 32, plane_end.data() + 32, 8);
    return end + plane_end_size;
}

} // namespace

void write_header() {
    print_line(map_file, "{");
    print_line(map_file, "\"classname\" \"worldspawn\"");
    print_line(map_file, "\"wad\" \"textures.wad\"");
}

void write_plane(std::string_view line) {
    if (write_plane_fast(line)) return;
    if (!brush_open) open_brush_for_a_plane();
    std::optional<trouble> fields = field_trouble(line);
    if (fields) note_trouble(*fields, line_number(input_channel));
    write_plane_by_rule(line);
}

bool write_plane_fast(std::string_view line) {
    // A fast stage makes its bytes where the channel's next bytes go, and they count only when
    // output_taken counts them: a line that no stage takes has nothing to undo.
    char* room = output_room(output_channel);
    coordinate_digits digits;
    char* end = fast_plane_text(line, room, digits);
    if (!end) return false;
    if (!brush_open) [[unlikely]] {
        // A brush's first plane: the brush opens, and the line is made again after it.
        open_brush_for_a_plane();
        return write_plane_fast(line);
    }
    unsigned shape = add_fast_plane(room, digits);
    output_taken(output_channel, static_cast<std::size_t>(end - room));
    count_plane(shape);
    // The stages read nine fields: what follows them is looked at only when there is any.
    if (digits.fields_end != padded_line + line.size()) [[unlikely]]
        note_numbers_after_the_ninth(line);
    return true;
}

void write_comment(std::string_view line) {
    print_text(map_file, "// ");
    print_line(map_file, line);
    // Comments past the limit of what may wait made the channel write the brush as it stands.
    if (brush_waiting && !output_held(output_channel)) {
        brush_waiting = false;
        brush_open = true;
    }
}

void start_brush(std::string_view line) {
    end_group();
    hold_output(output_channel, most_waiting_bytes);
    print_line(map_file, "{");
    print_text(map_file, "// Brush name -- '");
    print_text(map_file, line);
    print_line(map_file, "' //");
    brush_waiting = true;
    brush_line = line_number(input_channel);
    brush_name = line;
    clear_brush_shape(open_brush, open_brush_store);
}

void write_trailer() {
    end_group();
    print_line(map_file, "}");
}
