#include "map_writer.hpp"

#include "console.hpp"
#include "number_text.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"

#include <string>

namespace {

constexpr print_target map_file = to_channel(2);

// The plane line being gathered; its storage stays from one line to the next.
std::string plane_text;

} // namespace

void write_header() {
    print_line(map_file, "{");
    print_line(map_file, "\"classname\" \"worldspawn\"");
    print_line(map_file, "\"wad\" \"textures.wad\"");
}

void write_plane(std::string_view line) {
    // The coordinates 0 to 8 come from the fields in order, walked through once. The text of the
    // line is gathered and handed to the channel before a coordinate that may be too large for a
    // real is read, so such a number stops the program with the line cut after the coordinates
    // before it, as when every piece is printed on its own.
    plane_text.clear();
    std::size_t next_field = 0;
    for (int corner = 0; corner < 3; ++corner) {
        plane_text += "( ";
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0) plane_text += ' ';
            field_walk walk = field_from(line, next_field);
            next_field = walk.next;
            number_scan scan = scan_number(walk.field);
            if (scan_value_may_overflow(scan)) {
                print_text(map_file, plane_text);
                plane_text.clear();
            }
            // A coordinate kept as read is real_text of the field's value, which
            // append_value_text writes from the field's own digits where it can.
            if (keep_decimals && !make_even)
                append_value_text(plane_text, scan);
            else
                append_real_text(plane_text, scan_coordinate(scan));
        }
        plane_text += " ) ";
    }
    plane_text += "sky1 0 0 0 1.000000 1.000000";
    print_line(map_file, plane_text);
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
