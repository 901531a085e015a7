// Running brush2tri on MAP bytes in a fresh folder, for the tests of brush2tri.
#pragma once

#include "program_run.hpp"
#include "test_files.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

// Each line followed by CR LF, as both programs write lines.
inline std::string crlf_lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// The screen of a run that answered LEVEL and found LEVEL.MAP, up to "Converting...".
inline const std::string converting_screen =
    crlf_lines({" Input MAP file: LEVEL", "Output RAW file: LEVEL.RAW", "Converting..."});

// What the error stop writes to standard error for error 62: when a line is read with no byte
// left, and when the line after a "{" on the last line is looked for.
inline const std::string error_62 = error_stop(62, "brush2tri: LEVEL.MAP: read past its end");
inline const std::string error_62_after_a_brace =
    error_stop(62, "brush2tri: LEVEL.MAP: read past its end after a \"{\" on its last line");

struct conversion_result {
    run_result run;
    bool raw_exists = false;
    std::string raw;
};

// Writes the bytes as LEVEL.MAP in a new folder, runs brush2tri answering LEVEL and reads
// LEVEL.RAW back.
inline conversion_result convert_map(std::string_view map_bytes) {
    temp_dir dir;
    write_file(dir.file("LEVEL.MAP"), map_bytes);
    conversion_result result;
    result.run = run_program(brush2tri_program, {dir.path, "LEVEL\n"});
    result.raw_exists = path_exists(dir.file("LEVEL.RAW"));
    if (result.raw_exists) result.raw = read_file(dir.file("LEVEL.RAW"));
    return result;
}
