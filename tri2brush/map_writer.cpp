#include "map_writer.hpp"

#include "console.hpp"
#include "number_text.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"

namespace {

constexpr print_target map_file = to_channel(2);

} // namespace

void write_header() {
    print_line(map_file, "{");
    print_line(map_file, "\"classname\" \"worldspawn\"");
    print_line(map_file, "\"wad\" \"textures.wad\"");
}

void write_plane(std::string_view line) {
    // Each coordinate is written as soon as it is read, so a number too large for a real stops
    // the program with the line cut after the coordinates before it.
    for (int corner = 0; corner < 3; ++corner) {
        print_text(map_file, "( ");
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0) print_char(map_file, ' ');
            print_text(map_file,
                       real_text(coordinate(line, static_cast<std::int16_t>(3 * corner + axis))));
        }
        print_text(map_file, " ) ");
    }
    print_line(map_file, "sky1 0 0 0 1.000000 1.000000");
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
