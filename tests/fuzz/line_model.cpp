/*
 * Lines are read from a file in memory by offset alone: each model_read gives the offset for the
 * next call or for model_end.
 */
#include "line_model.hpp"

namespace {

constexpr std::size_t longest_piece = 261;

} // namespace

model_line model_read(std::string_view file, std::size_t at) {
    std::string line;
    std::size_t p = at;
    for (;;) {
        if (p == file.size()) {
            if (line.empty() || line == "\x1A") return {"", true, p};
            if (line.back() == 0x1A) line.pop_back();
            break;
        }
        char c = file[p++];
        if (c == '\n') break;
        line += c;
        // A line of exactly 261 bytes stops before its LF, so the next read gives an empty line.
        if (line.size() == longest_piece) break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t nul = line.find('\0');
    // The cut follows the CR test, so "A\r\0" keeps its CR.
    if (nul != std::string::npos) line.resize(nul);
    return {line, false, p};
}

bool model_end(std::string_view file, std::size_t at) {
    // An offset past the file's size would wrap around here.
    std::size_t left = file.size() - at;
    return left == 0 || (left == 1 && file[at] == 0x1A);
}

std::string model_trim(std::string_view line) {
    std::size_t first = 0, last = line.size();
    while (first < last && line[first] == ' ') ++first;
    while (last > first && line[last - 1] == ' ') --last;
    return std::string(line.substr(first, last - first));
}
