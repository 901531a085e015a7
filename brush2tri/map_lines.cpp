#include "map_lines.hpp"

#include "brush2tri_channels.hpp"
#include "channels.hpp"
#include "console.hpp"
#include "number_text.hpp"
#include "plane_to_triangle.hpp"
#include "strings.hpp"

map_reader map_reader_state{false, std::string(), false, 0, 0};

std::string name_in_comment(std::string_view line) {
    int first = find_text(line, "'");
    int last = find_last_text(line, "'");
    if (first == 0 || last == first) return std::string();
    return mid_text(line, static_cast<std::int16_t>(first + 1),
                    static_cast<std::uint16_t>(last - first - 1));
}

namespace {

char first_char(const std::string& line) {
    return line.empty() ? '\0' : line[0];
}

// A "{" opens a brush when the line after it begins with "(" or "/", else an entity. The line
// after it is only looked at: channel 1 goes back in both cases, so that line is interpreted in
// its own turn. That keeps a brush whose "{" directly follows its entity's "{"; for every other
// line after an entity's "{" interpreting it changes nothing the RAW file shows.
void open_block() {
    map_reader& state = map_reader_state;
    state.saved_position = file_position(map_channel);
    std::string next = trim_spaces(read_line(map_channel));
    set_file_position(map_channel, state.saved_position);
    char c = first_char(next);
    if (c == '(' || c == '/') {
        state.in_brush = true;
        state.name_written = false;
    } else {
        state.in_brush = false;
        state.brush_name.clear();
    }
}

void close_block() {
    map_reader& state = map_reader_state;
    state.in_brush = false;
    state.brush_name.clear();
    state.name_written = false;
}

// The brush's name line goes out before its first plane line, so a brush without plane lines
// writes nothing at all.
void plane_line(const std::string& line) {
    map_reader& state = map_reader_state;
    if (!state.name_written) {
        if (state.brush_name.empty()) {
            state.brush_name = concat("Brush", integer_text(state.unnamed_count));
            state.unnamed_count = static_cast<std::int16_t>(state.unnamed_count + 1);
        }
        print_line(to_channel(raw_channel), state.brush_name);
        state.name_written = true;
    }
    write_triangle(line);
}

} // namespace

void interpret_map_line(std::string_view line) {
    std::string stripped = trim_spaces(line);
    char c = first_char(stripped);
    if (c == '/' && find_text(stripped, "BRUSH NAME") > 0) {
        map_reader_state.brush_name = name_in_comment(stripped);
    } else if (c == '{') {
        open_block();
    } else if (c == '}') {
        close_block();
    } else if (c == '(' && map_reader_state.in_brush) {
        plane_line(stripped);
    }
}
