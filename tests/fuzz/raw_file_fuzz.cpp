// tri2brush's conversion run on a whole RAW file of any bytes, through the channel layer on
// scratch files, under the option setting that the file's length picks.
//
// The MAP file is checked byte for byte against a plain model of the format built from the
// lines as the line model splits them, a last line without LF included, and so is where a run
// stops: where no line is left (error 62, a file of one Ctrl+Z) after everything before it, and
// at a coordinate too large for a double (error 2) right after the coordinates before it. The
// model keeps every plane in a brush: a name line's "{" and comments wait for the group's first
// triangle, 65,536 bytes at most, a group without one leaves its comments, a triangle before any
// name line opens a brush of the empty name, and a stop writes what waits as it stands. An empty
// file is refused and makes no MAP file.
#include "conversion_run.hpp"
#include "line_model.hpp"
#include "number_prediction.hpp"
#include "number_text.hpp"
#include "program_state.hpp"
#include "raw_model.hpp"

namespace {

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

// The brushes of the model as it goes.
struct model_brushes {
    bool open = false;   // a brush's "{" is written
    bool waits = false;  // a name line's "{", name comment and comments wait
    std::string waiting; // those bytes
};

// The end of a group: a group without a triangle leaves its comments without the "{".
void end_group(model_brushes& b, std::string& map) {
    if (b.waits)
        map += b.waiting.substr(3);
    else if (b.open)
        map += "}\r\n";
    b.waits = b.open = false;
}

expected_run model_conversion(std::string_view file) {
    expected_run run{"{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"textures.wad\"\r\n", 0};
    model_brushes b;
    std::size_t at = 0;
    do {
        model_line read = model_read(file, at);
        if (read.stops) return {run.output + (b.waits ? b.waiting : ""), 62};
        at = read.next;
        std::string line = model_trim(read.bytes);
        if (numeric_length(line) > 0) {
            if (b.waits)
                run.output += b.waiting;
            else if (!b.open)
                run.output += "{\r\n// Brush name -- '' //\r\n";
            b.waits = false;
            b.open = true;
            if (!model_plane(run.output, line)) return {run.output, 2};
        } else if (line.find(' ') != std::string::npos) {
            std::string comment = "// " + line + "\r\n";
            if (b.waits && b.waiting.size() + comment.size() <= 65536) {
                b.waiting += comment;
            } else if (b.waits) {
                run.output += b.waiting + comment;
                b.waits = false;
                b.open = true;
            } else {
                run.output += comment;
            }
        } else {
            end_group(b, run.output);
            b.waiting = "{\r\n// Brush name -- '" + line + "' //\r\n";
            b.waits = true;
        }
    } while (!model_end(file, at));
    end_group(b, run.output);
    run.output += "}\r\n";
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset_program_state();
    make_even = size % 3 == 2;
    keep_decimals = size % 3 == 1;
    check_conversion_run(as_text(data, size), "room.raw", "room.map", model_conversion);
    return 0;
}
