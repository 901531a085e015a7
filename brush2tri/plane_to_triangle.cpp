#include "plane_to_triangle.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "program_state.hpp"
#include "triangle_text.hpp"

#include <cstddef>

std::optional<std::string> plane_to_triangle(std::string_view plane_line) {
    // The text is made in a string with room for the slack and then cut to its length.
    std::string triangle(plane_line.size() + triangle_slack, '\0');
    char* end = triangle_text_at(plane_line, triangle.data());
    if (!end) return std::nullopt;
    triangle.resize(static_cast<std::size_t>(end - triangle.data()));
    return triangle;
}

void write_triangle(std::string_view plane_line) {
    // The text has no space at either end already. It is made in place in the RAW file's
    // buffer, with its line end; a line that yields no triangle leaves there bytes that are
    // not counted. A line longer than read_line gives (only from a direct call) is made in a
    // string of its own.
    if (plane_line.size() > longest_line) {
        std::optional<std::string> triangle = plane_to_triangle(plane_line);
        if (triangle) print_line(to_channel(output_channel), *triangle);
        return;
    }
    static_assert(longest_line + triangle_slack + 2 <= output_room_size);
    char* room = output_room(output_channel);
    char* end = triangle_text_at(plane_line, room);
    if (!end) return;
    end[0] = '\r';
    end[1] = '\n';
    output_taken(output_channel, static_cast<std::size_t>(end + 2 - room));
}
