#include "map_lines.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "plane_to_triangle.hpp"
#include "program_state.hpp"
#include "stop.hpp"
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

char first_char(std::string_view line) {
    return line.empty() ? '\0' : line[0];
}

// A "{" on the last line has no line after it to tell what it opens: the stop says so, for that
// is what a user can mend.
[[noreturn, gnu::cold, gnu::noinline]] void brace_on_the_last_line() {
    runtime_error(62, channel_file_name(input_channel) +
                          ": read past its end after a \"{\" on its last line");
}

// The line after a "{" that begins with neither "(" nor "/": the block is an entity, not a
// brush, and the name waiting for a brush is dropped.
void settle_entity() {
    map_reader& state = map_reader_state;
    state.kind_pending = false;
    state.in_brush = false;
    state.brush_name.clear();
    state.counter_name_held = false;
}

// A "{" opens a brush when the line after it begins with "(" or "/", else an entity. That line
// is interpreted in its own turn anyway, so nothing is read ahead: the block is taken as a brush
// until its next line shows otherwise, which only that line's own interpretation can see. That
// keeps a brush whose "{" directly follows its entity's "{"; for every other line after an
// entity's "{" interpreting it changes nothing the RAW file shows.
void open_block() {
    map_reader& state = map_reader_state;
    if (end_of_file(input_channel)) brace_on_the_last_line();
    // A "{" right after a "{": the first one opens an entity.
    if (state.kind_pending) settle_entity();
    // A block directly in an entity is a brush, or a patch or another block that gives no plane
    // lines: the "}" that closes it tells which.
    if (++state.depth == 2) {
        state.block_start = file_position(input_channel);
        state.block_converted = false;
    }
    state.in_brush = true;
    state.name_written = false;
    state.kind_pending = true;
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
    state.kind_pending = false;
    state.in_brush = false;
    state.brush_name.clear();
    state.counter_name_held = false;
    state.name_written = false;
    if (state.depth == 2 && !state.block_converted) note_skipped_block();
    if (state.depth > 0) --state.depth;
}

// The name line, made in place in the RAW file's buffer as print_line would write it.
void write_name_line(std::string_view name) {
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

// The name line of a counter name: "Brush" and the number as integer_text writes it, made in
// an array, as no string needs to hold it.
void write_counter_name_line(std::int16_t number) {
    char text[11] = {'B', 'r', 'u', 's', 'h'};
    int start = 11;
    int magnitude = number < 0 ? -static_cast<int>(number) : number;
    do {
        text[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) text[--start] = '-';
    std::memmove(text + 5, text + start, static_cast<std::size_t>(11 - start));
    write_name_line(std::string_view(text, static_cast<std::size_t>(16 - start)));
}

// The brush's name line goes out before its first plane line, so a brush without plane lines
// writes nothing at all.
void plane_line(std::string_view line) {
    map_reader& state = map_reader_state;
    if (!state.name_written) {
        // The first plane line after the "{" settles the block as a brush.
        state.kind_pending = false;
        if (!state.brush_name.empty()) {
            write_name_line(state.brush_name);
        } else {
            // A counter name stays in force as a name from a comment does, so a brush opened
            // before it is dropped is named the same.
            if (!state.counter_name_held) {
                state.counter_name_held = true;
                state.unnamed_count = static_cast<std::int16_t>(state.unnamed_count + 1);
            }
            write_counter_name_line(static_cast<std::int16_t>(state.unnamed_count - 1));
        }
        state.name_written = true;
        // Every plane line converted follows a name line written since the "{" of its block.
        state.brush_written = true;
        state.block_converted = true;
    }
    write_triangle(line);
}

} // namespace

void interpret_map_line(std::string_view line) {
    map_reader& state = map_reader_state;
    // trim_spaces without a copy, and without its two loops for a line that has no space at
    // either end, as editors write every line
    std::string_view stripped = line;
    if (!line.empty() && (line.front() == ' ' || line.back() == ' '))
        stripped = trim_spaces_view(line);
    char c = first_char(stripped);
    // A block whose kind is still pending is a brush for a "(" or "/" line; the plane lines of
    // an open brush come first, as nearly every line is one.
    if (c == '(' && state.in_brush) {
        plane_line(stripped);
    } else if (c == '/') {
        state.kind_pending = false;
        if (find_text(stripped, "BRUSH NAME") > 0) {
            state.brush_name = name_in_comment(stripped);
            state.counter_name_held = false;
        }
    } else if (c == '{') {
        open_block();
    } else if (c == '}') {
        close_block();
    } else if (state.kind_pending) {
        settle_entity();
    } else if (c == '(' && (state.depth <= 1 || state.block_converted)) {
        note_plane_outside();
    }
}
