// The warnings brush2tri writes on standard error after a conversion: what of the MAP file the
// RAW file does not hold, one line for each kind in the form editors jump to, the file and the
// first line, then the count and what to do, word for word. The RAW file and the exit status stay
// what they were; a clean file prints nothing, and so does a MAP file that ends with a NUL, as
// tri2brush wrote them before 1.2.0.
#include "brush2tri_run.hpp"
#include "troubles.hpp"
#include "troubles_internal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string plane_a = "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000";
const std::string plane_b = "( -16 8 0 ) ( 48 8 0 ) ( 48 72 0 ) sky1 0 0 0 1.000000 1.000000";
const std::string tri_a = "0 0 0 64 0 0 64 64 0";
const std::string tri_b = "-16 8 0 48 8 0 48 72 0";
const std::string world = "\"classname\" \"worldspawn\"";

std::string lines(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const std::string& text : texts) bytes += text + "\r\n";
    return bytes;
}

struct warning_row {
    const char* what;
    std::vector<std::string> map, raw;
    std::string errors; // all of standard error
};

const std::string no_brush = "LEVEL.MAP:1: warning: no brush with planes, so the RAW file is "
                             "empty; only the plane lines of brushes become triangles\n";

const warning_row warning_rows[] = {
    // clang-format off
    {"a clean file", {"{", world, "{", plane_a, "}", "}"}, {"Brush0", tri_a}, ""},
    {"plane lines in the entity, as tri2brush wrote triangles before the first name line", {"{", world, plane_a, plane_b, "{", plane_a, "}", "}"}, {"Brush0", tri_a}, "LEVEL.MAP:3: warning: 2 plane lines are outside any brush (the first is here): skipped; put " "a line \"{\" before them and a line \"}\" after them\n"},
    {"nothing but plane lines outside any brush", {"{", world, plane_a, "}"}, {}, "LEVEL.MAP:3: warning: 1 plane line is outside any brush: skipped; put a line \"{\" before " "them and a line \"}\" after them\n" + no_brush},
    {"a later piece of a long comment taken as a brush name", {"{", world, "// " + std::string(258, 'c') + "// BRUSH NAME 'Door'", "{", plane_a, "}", "}"}, {"Door", tri_a}, "LEVEL.MAP:3: warning: 1 line is longer than 260 bytes: a later piece was read as a plane, " "a brace or a name; break such lines\n"},
    {"a later piece of a long key line taken as a brace", {"{", world, "{", plane_a, "\"k\" \"" + std::string(256, 'v') + "}", plane_b, "}", "}"}, {"Brush0", tri_a}, "LEVEL.MAP:6: warning: 1 plane line is outside any brush: skipped; put a line \"{\" before " "them and a line \"}\" after them\n" "LEVEL.MAP:5: warning: 1 line is longer than 260 bytes: a later piece was read as a plane, " "a brace or a name; break such lines\n"},
    {"a long Valve 220 plane line whose later piece holds only texture numbers", {"{", world, "{", plane_a + " [ 1 0 0 0 ] [ 0 -1 0 0 ] " + std::string(200, '0') + " 1 1", "}", "}"}, {"Brush0", tri_a}, ""},
    {"patches, blocks that give no plane line", {"{", world, "{", "patchDef2", "{", "textures/x", "( 3 3 0 0 0 )", "(", "( ( 1 2 3 4 5 ) ( 6 7 8 9 10 ) ( 1 1 1 1 1 ) )", ")", "}", "}", "{", plane_a, "}", "{", "patchDef2", "{", "textures/y", "( 3 3 0 0 0 )", ")", "}", "}", "}"}, {"Brush0", tri_a}, "LEVEL.MAP:3: warning: 2 blocks without plane lines in an entity were skipped (the first is " "here): patches give no triangles; turn them into brushes if needed\n"},
    {"brush primitives: their planes are converted", {"{", world, "{", "brushDef", "{", plane_a, "}", "}", "}"}, {"Brush0", tri_a}, ""},
    {"an entity without brushes", {"{", world, "\"message\" \"hello\"", "}"}, {}, no_brush},
    // clang-format on
};

TEST(warnings, each_kind_has_its_line_and_the_raw_file_is_as_before) {
    for (const warning_row& row : warning_rows) {
        conversion_result got = convert_map(lines(row.map));
        EXPECT_EQ(got.run.exit_status, 0) << row.what;
        EXPECT_EQ(visible_bytes(got.raw), visible_bytes(lines(row.raw))) << row.what;
        EXPECT_EQ(got.run.errors, row.errors) << row.what;
        EXPECT_EQ(got.run.screen, converting_screen) << row.what;
    }
}

// A MAP file that tri2brush wrote before 1.2.0 ends with a NUL after its last line end: it is
// read to its end like any other, the NUL an empty last line, with nothing to tell.
TEST(warnings, none_for_a_final_nul) {
    conversion_result got = convert_map(lines({"{", world, "{", plane_a, "}", "}"}) + '\0');
    EXPECT_EQ(got.run.exit_status, 0);
    EXPECT_EQ(got.raw, lines({"Brush0", tri_a}));
    EXPECT_EQ(got.run.errors, "");
}

// Each warning stays under 200 columns with a file name of 30 characters and counts and lines
// of seven digits.
TEST(warnings, every_line_is_shorter_than_200_columns) {
    std::string start = std::string(30, 'f') + ":1234567: warning: ";
    for (int kind = 0; kind < trouble_kinds; ++kind)
        for (std::int64_t count : {1, 1234567}) {
            std::string line = start + warning_text(static_cast<trouble>(kind), count);
            EXPECT_LT(line.size(), 200u) << line;
        }
}

} // namespace
