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
    char* out = plane_text;
    std::size_t next_field = 0;
    for (int corner = 0; corner < 3; ++corner) {
        out = put(out, "( ");
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0) *out++ = ' ';
            coordinate_piece piece{nullptr, nullptr};
            if (next_field < line.size()) piece = plain_coordinate_text(padded + next_field, out);
            if (plain_first && !piece.text_end && next_field == 0) return false;
            if (piece.text_end) {
                out = piece.text_end;
                next_field = static_cast<std::size_t>(piece.field_end - padded) + 1;
            } else {
                field_walk walk = field_from(text, next_field);
                next_field = walk.next;
                out = general_coordinate_text(walk.field, out);
            }
        }
        out = put(out, " ) ");
    }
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
