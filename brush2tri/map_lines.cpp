#include "map_lines.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "map_lines_internal.hpp"
#include "plane_to_triangle.hpp"
#include "program_state.hpp"
#include "runtime_error.hpp"
#include "strings.hpp"
#include "troubles.hpp"

#include <cstring>

std::string name_in_comment(std::string_view line) {
    int first = find_text(line, "'");
    int last = find_last_text(line, "'");
    if (first == 0 || last == first) return std::string();
    return mid_text(line, static_cast<std::int16_t>(first + 1),
                    static_cast<std::uint16_t>(last - first - 1));
}

namespace {

// The line read ahead after a "{"; its storage stays from one look-ahead to the next.
std::string look_ahead_line;

char first_char(std::string_view line) {
    return line.empty() ? '\0' : line[0];
}

// A "{" on the last line has no line to look at: the stop says so, for that is what a user can
// mend.
[[noreturn, gnu::cold, gnu::noinline]] void brace_on_the_last_line() {
    runtime_error(62, channel_file_name(input_channel) +
                          ": read past its end after a \"{\" on its last line");
}

// A "{" opens a brush when the line after it begins with "(" or "/", else an entity. The line
// after it is only looked at: channel 1 goes back in both cases, so that line is interpreted in
// its own turn. That keeps a brush whose "{" directly follows its entity's "{"; for every other
// line after an entity's "{" interpreting it changes nothing the RAW file shows.
void open_block() {
    map_reader& state = map_reader_state;
    if (end_of_file(input_channel)) brace_on_the_last_line();
    state.saved_position = file_position(input_channel);
    // A block directly in an entity is a brush, or a patch or another block that gives no plane
    // lines: the "}" that closes it tells which.
    if (++state.depth == 2) {
        state.block_start = state.saved_position;
        state.block_converted = false;
    }
    read_line_into(input_channel, look_ahead_line);
    std::string_view next = trim_spaces_view(look_ahead_line);
    set_file_position(input_channel, state.saved_position);
    char c = first_char(next);
    if (c == '(' || c == '/') {
        state.in_brush = true;
        state.name_written = false;
    } else {
        state.in_brush = false;
        state.brush_name.clear();
    }
}

// A block directly in an entity closes without a plane line converted. Only the first one's
// line is told, so only its line is looked for.
[[gnu::cold, gnu::noinline]] void note_skipped_block() {
    bool first = troubles[static_cast<int>(trouble::skipped_block)].count == 0;
    note_trouble(trouble::skipped_block,
                 first ? line_before(input_channel, map_reader_state.block_start) : 0);
}

// A "(" line outside any brush: directly in an entity or outside one, or after the brush of a
// block closed. (The rows of a patch, in a block that gave no plane, count with their block.)
[[gnu::cold, gnu::noinline]] void note_plane_outside() {
    note_trouble(trouble::plane_outside_brush, line_number(input_channel));
}

void close_block() {
    map_reader& state = map_reader_state;
    state.in_brush = false;
    state.brush_name.clear();
    state.name_written = false;
    if (state.depth == 2 && !state.block_converted) note_skipped_block();
    if (state.depth > 0) --state.depth;
}

// The name line, made in place in the RAW file's buffer as print_line would write it.
void write_name_line(const std::string& name) {
    if (name.size() + 2 > output_room_size) {
        print_line(to_channel(output_channel), name);
        return;
    }
    char* room = output_room(output_channel);
    std::memcpy(room, name.data(), name.size());
    room[name.size()] = '\r';
    room[name.size() + 1] = '\n';
    output_taken(output_channel, name.size() + 2);
}

// "Brush" and the number as integer_text writes it, made in an array and put in the name's own
// storage: a name this short needs no allocation, and no string is built on the way.
void set_counter_name(std::string& name, std::int16_t number) {
    char text[11] = {'B', 'r', 'u', 's', 'h'};
    int start = 11;
    int magnitude = number < 0 ? -static_cast<int>(number) : number;
    do {
        text[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) text[--start] = '-';
    std::memmove(text + 5, text + start, static_cast<std::size_t>(11 - start));
    name.assign(text, static_cast<std::size_t>(16 - start));
}

// The brush's name line goes out before its first plane line, so a brush without plane lines
// writes nothing at all.
void plane_line(std::string_view line) {
    map_reader& state = map_reader_state;
    if (!state.name_written) {
        if (state.brush_name.empty()) {
            set_counter_name(state.brush_name, state.unnamed_count);
            state.unnamed_count = static_cast<std::int16_t>(state.unnamed_count + 1);
        }
        write_name_line(state.brush_name);
        state.name_written = true;
        // Every plane line converted follows a name line written since the "{" of its block.
        state.brush_written = true;
        state.block_converted = true;
    }
    write_triangle(line);
}

} // namespace

void interpret_map_line(std::string_view line) {
    // trim_spaces without a copy, and without its two loops for a line that has no space at
    // either end, as editors write every line
    std::string_view stripped = line;
    if (!line.empty() && (line.front() == ' ' || line.back() == ' '))
        stripped = trim_spaces_view(line);
    char c = first_char(stripped);
    // The first character tells the rules apart, so their order changes nothing: the plane
    // lines of an open brush come first, as nearly every line is one.
    if (c == '(' && map_reader_state.in_brush) {
        plane_line(stripped);
    } else if (c == '/' && find_text(stripped, "BRUSH NAME") > 0) {
        map_reader_state.brush_name = name_in_comment(stripped);
    } else if (c == '{') {
        open_block();
    } else if (c == '}') {
        close_block();
    } else if (c == '(' && (map_reader_state.depth <= 1 || map_reader_state.block_converted)) {
        note_plane_outside();
    }
}
