// tri2brush's conversion run on a whole RAW file of any bytes, through the channel layer on
// scratch files, under the option setting that the file's length picks.
//
// The MAP file is checked byte for byte against a plain model of the format built from the
// lines as the line model splits them, a last line without LF included, and so is where a run
// stops: where no line is left (error 62, a file of one Ctrl+Z) after everything before it, and
// at a coordinate too large for a double (error 2) right after the coordinates before it. An
// empty file is refused and makes no MAP file.
#include "conversion.hpp"
#include "fuzz_stop.hpp"
#include "line_model.hpp"
#include "number_prediction.hpp"
#include "number_text.hpp"
#include "program_state.hpp"
#include "raw_model.hpp"

#include <unistd.h>

namespace {

// The MAP file a run writes, and the stop it ends with (0 for none).
struct model_run {
    std::string map;
    int stop;
};

// Writes a plane line; false when a coordinate stops the run, the line cut before it.
bool model_plane(std::string& map, std::string_view line) {
    for (int corner = 0; corner < 3; ++corner) {
        map += "( ";
        for (int axis = 0; axis < 3; ++axis) {
            if (axis > 0) map += ' ';
            std::string field = model_field(line, 3 * corner + axis);
            if (predict_value(field) == value_outcome::overflows) return false;
            map += real_text(model_coordinate(field));
        }
        map += " ) ";
    }
    map += "sky1 0 0 0 1.000000 1.000000\r\n";
    return true;
}

model_run model_conversion(std::string_view file) {
    model_run run{"{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"textures.wad\"\r\n", 0};
    bool open = false;
    std::size_t at = 0;
    do {
        model_line read = model_read(file, at);
        if (read.stops) return {run.map, 62};
        at = read.next;
        std::string line = model_trim(read.bytes);
        if (numeric_length(line) > 0) {
            if (!model_plane(run.map, line)) return {run.map, 2};
        } else if (line.find(' ') != std::string::npos) {
            run.map += "// " + line + "\r\n";
        } else {
            if (open) run.map += "}\r\n";
            run.map += "{\r\n// Brush name -- '" + line + "' //\r\n";
            open = true;
        }
    } while (!model_end(file, at));
    run.map += "}\r\n}\r\n";
    run.map += '\0';
    return run;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_screen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = scratch_file("room.raw");
    static const std::string output = scratch_file("room.map");
    std::string_view file = as_text(data, size);
    put_file(input, file);
    unlink(output.c_str());
    input_name = input;
    input_path = input;
    output_name = output;
    make_even = size % 3 == 2;
    keep_decimals = size % 3 == 1;
    brush_open = false;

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
    FUZZ_CHECK(get_file(output) == expected.map);
    return 0;
}
