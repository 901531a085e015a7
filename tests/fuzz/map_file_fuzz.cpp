// brush2tri's conversion run on a whole MAP file of any bytes, through the channel layer on
// scratch files.
//
// The RAW file is checked byte for byte against a plain model of the interpretation, built from
// the lines as the line model splits them, and so is the way the run ends: error 62 where no
// line is left to read, or to look at after a "{". The model follows the reading in force: the
// line after a "{" is looked at and then read again in its own turn, for an entity too.
#include "conversion.hpp"
#include "fuzz_stop.hpp"
#include "line_model.hpp"
#include "map_model.hpp"
#include "program_state.hpp"

#include <unistd.h>

namespace {

// The RAW file a run writes, and the stop it ends with (0 for none).
struct model_run {
    std::string raw;
    int stop;
};

std::string model_name(std::string_view line) {
    std::size_t first = line.find('\''), last = line.rfind('\'');
    if (first == std::string_view::npos || first == last) return "";
    return std::string(line.substr(first + 1, last - first - 1));
}

model_run model_conversion(std::string_view file) {
    bool in_brush = false, name_written = false;
    std::string brush_name;
    std::int16_t count = 0;
    std::string raw;
    std::size_t at = 0;
    do {
        model_line read = model_read(file, at);
        if (read.stops) return {raw, 62};
        at = read.next;
        std::string line = model_trim(read.bytes);
        char first = line.empty() ? '\0' : line[0];
        if (first == '/' && line.find("BRUSH NAME") != std::string::npos) {
            brush_name = model_name(line);
        } else if (first == '{') {
            model_line ahead = model_read(file, at);
            if (ahead.stops) return {raw, 62};
            std::string next = model_trim(ahead.bytes);
            if (!next.empty() && (next[0] == '(' || next[0] == '/')) {
                in_brush = true;
                name_written = false;
            } else {
                in_brush = false;
                brush_name.clear();
            }
        } else if (first == '}') {
            in_brush = false;
            name_written = false;
            brush_name.clear();
        } else if (first == '(' && in_brush) {
            if (!name_written) {
                if (brush_name.empty()) {
                    brush_name = "Brush" + std::to_string(count);
                    count = static_cast<std::int16_t>(count + 1);
                }
                raw += brush_name + "\r\n";
                name_written = true;
            }
            std::optional<std::string> triangle = model_triangle(line);
            if (triangle) raw += *triangle + "\r\n";
        }
    } while (!model_end(file, at));
    return {raw, 0};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_screen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = scratch_file("room.map");
    static const std::string output = scratch_file("room.raw");
    std::string_view file = as_text(data, size);
    put_file(input, file);
    unlink(output.c_str());
    input_name = input;
    input_path = input;
    output_name = output;
    map_reader_state = {false, std::string(), false, 0, 0, 0, 0, false, false};
    for (trouble_tally& tally : troubles) tally = {0, 0, 0};

    int stop = 0;
    run_end end = run_end::refused;
    try {
        end = run_conversion();
    } catch (const program_stop& s) {
        stop = s.number;
    }
    if (size == 0) {
        FUZZ_CHECK(stop == 0);
        FUZZ_CHECK(end == run_end::refused);
        FUZZ_CHECK(access(output.c_str(), F_OK) != 0);
        return 0;
    }
    model_run expected = model_conversion(file);
    FUZZ_CHECK(stop == expected.stop);
    FUZZ_CHECK(stop != 0 || end == run_end::completed);
    FUZZ_CHECK(get_file(output) == expected.raw);
    return 0;
}
