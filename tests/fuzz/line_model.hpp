// A plain model of how the channel layer splits a file into lines, for checking targets against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct model_line {
    std::string bytes; // the line as read_line returns it
    bool stops;        // no byte is left for a line: read_line stops with error 62
    std::size_t next;  // where the next line starts
};

// The line that starts at offset at: up to LF, at most 261 bytes, one CR at its end dropped, cut
// at its first NUL. A line the file ends inside is taken as if an LF followed it, less a Ctrl+Z
// that is the file's last byte; nothing left, or only that Ctrl+Z, is no line.
model_line model_read(std::string_view file, std::size_t at);
// True when end_of_file holds at offset at: nothing left, or a single final Ctrl+Z.
bool model_end(std::string_view file, std::size_t at);
// The line without the spaces at both ends.
std::string model_trim(std::string_view line);
