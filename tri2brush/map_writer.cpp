#include "map_writer.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "coordinate_text.hpp"
#include "number_text.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr print_target map_file = to_channel(2);

constexpr std::string_view texture_text = "sky1 0 0 0 1.000000 1.000000\r\n";
// Room for one coordinate: real_text gives at most 23 bytes, the digits path uses 32.
constexpr std::size_t coordinate_room = 32;
// Nine coordinates, and "( ", two spaces and " ) " around each corner.
constexpr std::size_t plane_room = 9 * coordinate_room + 3 * 7 + texture_text.size();

// The line being written, with the room after it that the digits path looks at; it grows for a
// longer line and is kept.
std::vector<char> padded_line;
// The plane line is made in the channel's buffer, from here on.
constexpr int map_channel = 2;
static_assert(plane_room <= output_room_size);
char* plane_text = nullptr;
// The text of one coordinate by the general steps.
std::string coordinate_text;

char* put(char* out, std::string_view bytes) {
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

// The text of the coordinate of a field by the general steps, put at out in plane_text; gives
// where it ends. Before a field that may be too large for a real, the plane text so far is
// counted as printed, so that such a number stops the program with the line cut after the
// coordinates before it, as when every piece is printed on its own.
char* general_coordinate_text(std::string_view field, char* out) {
    number_scan scan = scan_number(field);
    if (scan_value_may_overflow(scan)) {
        output_taken(map_channel, static_cast<std::size_t>(out - plane_text));
        plane_text = output_room(map_channel);
        out = plane_text;
    }
    coordinate_text.clear();
    // A coordinate kept as read is real_text of the field's value, which append_value_text
    // writes from the field's own digits where it can.
    if (keep_decimals && !make_even)
        append_value_text(coordinate_text, scan);
    else
        append_real_text(coordinate_text, scan_coordinate(scan));
    return put(out, coordinate_text);
}

// The bytes after coordinate n, for n from 0 to 7: a space, or after the last coordinate of a
// corner the end of that corner and the start of the next.
char* after_coordinate(char* out, int n) {
    std::memcpy(out, " ) ( ", 5);
    return out + (n == 2 || n == 5 ? 5 : 1);
}

// How far short_rounded_fields came: the count of coordinates written, where the next field
// begins and where its text goes.
struct rounded_walk {
    int count;
    const char* field;
    char* out;
};

// The coordinates of the fields from field 0 at field on, each followed by what comes after it,
// as long as they are of the shape that short_rounded_text settles; stops at the first that is
// not, at the line's end, or after the ninth.
rounded_walk short_rounded_fields(const char* field, const char* line_end, char* out, bool even) {
    int n = 0;
    for (; n < 9 && field < line_end; ++n) {
        coordinate_piece piece = short_rounded_text(field, out, even);
        if (!piece.text_end) break;
        field = piece.field_end + 1;
        out = piece.text_end;
        if (n < 8) out = after_coordinate(out, n);
    }
    return {n, field, out};
}

// The plane line of a triangle line; when plain_first asks for it, only of a line whose field
// 0 is plain, and false, with nothing written, for any other.
bool write_plane_of(std::string_view line, bool plain_first) {
    // The coordinates 0 to 8 come from the fields in order, walked through once. A plain field
    // gives its text from its own digits; any other takes the general steps.
    std::size_t need = line.size() + line_slack;
    if (padded_line.size() < need) padded_line.resize(need);
    char* padded = padded_line.data();
    std::memcpy(padded, line.data(), line.size());
    std::memset(padded + line.size(), ' ', line_slack);
    std::string_view text(padded, line.size());

    // A line turned away leaves only uncounted bytes in the room.
    plane_text = output_room(map_channel);
    char* out = put(plane_text, "( ");
    const char* field = padded;
    int n = 0;
    if (!keep_decimals) {
        rounded_walk walk = short_rounded_fields(padded, padded + line.size(), out, make_even);
        n = walk.count;
        field = walk.field;
        out = walk.out;
    }
    auto next_field = static_cast<std::size_t>(field - padded);
    for (; n < 9; ++n) {
        coordinate_piece piece{nullptr, nullptr};
        if (next_field < line.size()) piece = plain_coordinate_text(padded + next_field, out);
        if (plain_first && !piece.text_end && n == 0) return false;
        if (piece.text_end) {
            out = piece.text_end;
            next_field = static_cast<std::size_t>(piece.field_end - padded) + 1;
        } else {
            field_walk walk = field_from(text, next_field);
            next_field = walk.next;
            out = general_coordinate_text(walk.field, out);
        }
        if (n < 8) out = after_coordinate(out, n);
    }
    out = put(out, " ) ");
    out = put(out, texture_text);
    output_taken(map_channel, static_cast<std::size_t>(out - plane_text));
    return true;
}

} // namespace

void write_header() {
    print_line(map_file, "{");
    print_line(map_file, "\"classname\" \"worldspawn\"");
    print_line(map_file, "\"wad\" \"textures.wad\"");
}

void write_plane(std::string_view line) {
    write_plane_of(line, false);
}

bool write_plain_plane(std::string_view line) {
    return write_plane_of(line, true);
}

void write_comment(std::string_view line) {
    print_text(map_file, "// ");
    print_line(map_file, line);
}

void start_brush(std::string_view line) {
    if (brush_open) {
        print_line(map_file, "}");
        brush_open = false;
    }
    print_line(map_file, "{");
    print_text(map_file, "// Brush name -- '");
    print_text(map_file, line);
    print_line(map_file, "' //");
    brush_open = true;
}

void write_trailer() {
    // Both braces are written whatever brush_open says: the last brush, then the entity.
    print_line(map_file, "}");
    print_line(map_file, "}");
    print_char(map_file, 0);
}
