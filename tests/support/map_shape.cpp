/*
 * Reads a MAP file as a sequence of trimmed lines and judges it by the first character of each.
 * shape_of_map keeps a brace depth while it walks the lines from trimmed_lines, and shape_problems
 * turns the resulting counts into words for a test message.
 */
#include "map_shape.hpp"

std::vector<std::string> trimmed_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        std::size_t end = lf == std::string::npos ? bytes.size() : lf;
        std::string line = bytes.substr(start, end - start);
        // Without a last LF this passes the end of bytes and stops the loop. A final LF adds no
        // empty line: "a\nb" and "a\nb\n" both give two lines.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(' ');
        lines.push_back(first == std::string::npos
                            ? ""
                            : line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return lines;
}

map_shape shape_of_map(const std::string& bytes) {
    map_shape shape;
    shape.ends_cleanly = !bytes.empty() && bytes.back() == '\n';
    int depth = 0, brush_planes = 0;
    for (const std::string& line : trimmed_lines(bytes)) {
        char c = line.empty() ? '\0' : line[0];
        if (c == '{') {
            ++depth;
            if (depth == 1) ++shape.entities;
            if (depth == 2) {
                ++shape.brushes;
                // The count belongs to the brush just opened; the closing brace at depth 2 reads
                // it to tell whether the brush stayed empty.
                brush_planes = 0;
            }
        } else if (c == '}') {
            if (depth == 0) {
                shape.balanced = false;
                // The depth stays at 0 rather than going negative, so the blocks that follow are
                // still counted at their right depth.
                continue;
            }
            // Tested before the depth goes down, as depth 2 here means that this brace closes a
            // brush.
            if (depth == 2 && brush_planes == 0) ++shape.empty_brushes;
            --depth;
        } else if (c == '(') {
            if (depth == 2) {
                ++shape.planes;
                ++brush_planes;
            } else {
                ++shape.stray_planes;
            }
        }
    }
    if (depth != 0) shape.balanced = false;
    return shape;
}

std::string shape_problems(const map_shape& shape) {
    std::string problems;
    if (!shape.balanced) problems += "the braces do not match; ";
    if (shape.entities != 1) problems += std::to_string(shape.entities) + " entities; ";
    if (shape.stray_planes > 0)
        problems += std::to_string(shape.stray_planes) + " plane lines outside a brush; ";
    if (shape.empty_brushes > 0)
        problems += std::to_string(shape.empty_brushes) + " brushes without planes; ";
    if (!shape.ends_cleanly) problems += "bytes after the last line end; ";
    return problems;
}
