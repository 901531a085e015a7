// brush2tri's conversion run on a whole MAP file of any bytes, through the channel layer on
// scratch files.
//
// The RAW file is checked byte for byte against a reading of the format that is built unlike the
// program's: not a machine of flags that each line changes, but the whole file split into lines
// first (as the line model splits them), and each line then judged by the lines around it. So
// the two meet only where both follow the rules of the format. The stop is checked too: error 62
// where a "{" has no line after it to look at, or where no line is left to read.
#include "conversion_run.hpp"
#include "line_model.hpp"
#include "map_model.hpp"
#include "program_state.hpp"

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t none = std::string::npos;

char first_char(const std::string& line) {
    return line.empty() ? '\0' : line[0];
}

// A brush-name comment: "/" first, "BRUSH NAME" anywhere in it.
bool is_name_comment(const std::string& line) {
    return first_char(line) == '/' && line.find("BRUSH NAME") != none;
}

// The name a brush-name comment gives: the text between its first and its last single quote.
std::string comment_name(const std::string& line) {
    std::size_t first = line.find('\''), last = line.rfind('\'');
    if (first == none || first == last) return "";
    return line.substr(first + 1, last - first - 1);
}

// The file's lines as the channel layer reads them, without the spaces at their ends; false
// when reading the first one stops (a file of a single Ctrl+Z).
bool read_all(std::string_view file, std::vector<std::string>& lines) {
    std::size_t at = 0;
    do {
        model_line read = model_read(file, at);
        if (read.stops) return false;
        lines.push_back(model_trim(read.bytes));
        at = read.next;
    } while (!model_end(file, at));
    return true;
}

// A "{" line at index k opens a brush when the line after it begins with "(" or "/"; else it
// opens an entity.
bool opens_brush(const std::vector<std::string>& lines, std::size_t k) {
    char next = first_char(lines[k + 1]);
    return next == '(' || next == '/';
}

// The names of the brushes so far, at the line of each one's first plane.
struct named_planes {
    std::vector<bool> first_plane;
    std::vector<std::string> name;
};

// The name in force at line i, looking back: the name of the nearest brush-name comment, or of
// the nearest brush whose first plane stands before, unless a "}" or a "{" that opens an entity
// comes first, which leaves no name; none at the start of the file either.
std::string name_in_force(const std::vector<std::string>& lines, const named_planes& named,
                          std::size_t i) {
    for (std::size_t k = i; k-- > 0;) {
        const std::string& line = lines[k];
        if (is_name_comment(line)) return comment_name(line);
        if (named.first_plane[k]) return named.name[k];
        char c = first_char(line);
        if (c == '}' || (c == '{' && !opens_brush(lines, k))) return "";
    }
    return "";
}

// The RAW file: for each brush that has planes, a name line before its first plane's triangle
// line. A "(" line is a plane of a brush when the nearest brace line before it is a "{" that
// opens a brush. A brush without a name in force takes the next counter name, Brush0, Brush1
// and so on, the count kept in 16 bits.
expected_run model_conversion(std::string_view file) {
    std::vector<std::string> lines;
    if (!read_all(file, lines)) return {"", 62};
    named_planes named{std::vector<bool>(lines.size()), std::vector<std::string>(lines.size())};
    std::string raw;
    std::int16_t counter = 0;
    std::size_t brace = none;       // the nearest brace line so far
    std::size_t brush_named = none; // the "{" of the brush whose name line is written
    for (std::size_t i = 0; i < lines.size(); ++i) {
        char c = first_char(lines[i]);
        if (c == '{' && i + 1 == lines.size()) return {raw, 62};
        if (c == '{' || c == '}') brace = i;
        bool plane = c == '(' && brace != none && first_char(lines[brace]) == '{' &&
                     opens_brush(lines, brace);
        if (!plane) continue;
        if (brush_named != brace) {
            std::string name = name_in_force(lines, named, i);
            if (name.empty()) {
                name = "Brush" + std::to_string(counter);
                counter = static_cast<std::int16_t>(counter + 1);
            }
            named.first_plane[i] = true;
            named.name[i] = name;
            raw += name + "\r\n";
            brush_named = brace;
        }
        std::optional<std::string> triangle = model_triangle(lines[i]);
        if (triangle) raw += *triangle + "\r\n";
    }
    return {raw, 0};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset_program_state();
    check_conversion_run(as_text(data, size), "room.map", "room.raw", model_conversion);
    return 0;
}
