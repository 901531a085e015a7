// For the tests of tri2brush's plane writer: lines written as the conversion writes them, on a
// fresh MAP file under a setting of the options, beside the plane lines of the rule for them.
#pragma once

#include "channels.hpp"
#include "channels_internal.hpp"
#include "map_writer.hpp"
#include "number_text.hpp"
#include "option_settings.hpp"
#include "plane_rule.hpp"
#include "program_state.hpp"
#include "test_files.hpp"

#include <string>
#include <string_view>
#include <vector>

// The plane line of a trimmed triangle line as the conversion writes it: by a fast path when
// one takes the line, else by the rule.
inline void write_plane_as_converted(std::string_view line) {
    if (!write_plane_fast(line)) write_plane(line);
}

// The bytes that write_plane_as_converted gives for line in an open brush of a fresh MAP file,
// under the options set now; the program's state is reset afterwards.
inline std::string plane_written(std::string_view line) {
    temp_dir dir;
    open_output(2, dir.file("OUT.MAP"));
    map_writer_state.brush_open = true; // as for every plane of a conversion: no brush opens first
    write_plane_as_converted(line);
    close_all();
    reset_program_state();
    return read_file(dir.file("OUT.MAP"));
}

// The bytes of the MAP file and the plane lines the rule gives for the same lines.
struct plane_writing {
    std::string written;
    std::string by_rule;
};

// Writes each triangle line among lines with write_plane_as_converted under the options of s
// (the other lines never reach the writer and are left out), in a brush that is open, as it is
// for every plane of a conversion; the program's state is reset afterwards.
inline plane_writing write_planes(const std::vector<std::string>& lines, const option_setting& s) {
    use_setting(s);
    temp_dir dir;
    open_output(2, dir.file("OUT.MAP"));
    map_writer_state.brush_open = true;
    plane_writing result;
    for (const std::string& line : lines) {
        if (numeric_length(line) == 0) continue;
        write_plane_as_converted(line);
        result.by_rule += plane_by_rule(line, s.make_even, s.keep_decimals);
    }
    close_all();
    reset_program_state();
    result.written = read_file(dir.file("OUT.MAP"));
    return result;
}
