// Which block a "{" opens and which name a brush takes, where only the line after the "{" tells
// the kind and a counter name stays in force until a "}", an entity's "{" or a comment drops it.
#include "brush2tri_run.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs MAP texts in which blocks open inside or right after other blocks through the built
// program, and checks which of them become brushes and under which name. A row's lines are joined
// with CR LF and converted in a run of their own, then the RAW file, exit status, screen text and
// warnings are compared.
const std::string plane_a = "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000";
const std::string plane_b = "( -16 8 0 ) ( 48 8 0 ) ( 48 72 0 ) sky1 0 0 0 1.000000 1.000000";
const std::string plane_c = "( 0 64 0 ) ( 64 64 0 ) ( 64 64 32 ) sky1 0 0 0 1.000000 1.000000";
const std::string tri_a = "0 0 0 64 0 0 64 64 0";
const std::string tri_b = "-16 8 0 48 8 0 48 72 0";
const std::string tri_c = "0 64 0 64 64 0 64 64 32";
const std::string world = "\"classname\" \"worldspawn\"";

struct names_row {
    const char* what;
    std::vector<std::string> map; // lines, each written with CR LF
    std::vector<std::string> raw; // the RAW file's lines
    // Left out, it demands that the run prints no warning at all.
    std::string errors = "";      // the warnings on standard error
};

// The same rows stand in map_rows of brush2tri_map_lines_test.cpp, so a change of an expected
// result belongs in both tables. In the first row no "}" comes between the two brushes, yet
// plane_b gets Brush1, because the comment has dropped Brush0; with "// x" in the fourth row
// Brush0 stays and is written twice.
const names_row names_rows[] = {
    {"a brush-name comment without quotes drops the counter name in force",
     {"{", world, "{", plane_a, "// BRUSH NAME", "{", plane_b, "}", "}"},
     {"Brush0", tri_a, "Brush1", tri_b}},
    {"an entity's { drops the counter name in force",
     {"{", world, "{", plane_a, "{", world, "{", plane_b, "}", "}", "}"},
     {"Brush0", tri_a, "Brush1", tri_b}},
    {"a brush opened inside a brush keeps a name from a comment",
     {"{", world, "// BRUSH NAME 'A'", "{", plane_a, "{", plane_b, "}", "}"},
     {"A", tri_a, "A", tri_b}},
    {"a brush opened inside a brush after a comment line keeps the counter name",
     {"{", world, "{", plane_a, "{", "// x", plane_b, "}", "{", "}", plane_c, "}"},
     {"Brush0", tri_a, "Brush0", tri_b},
     planes_outside_warning(1, 11)},
    {"a key line after a { inside a brush makes it an entity: its plane lines are no brush's",
     {"{", world, "{", plane_a, "{", "\"k\" \"v\"", plane_b, "}", "}"},
     {"Brush0", tri_a},
     planes_outside_warning(1, 7)},
    {"a { right after a closed brush's } opens an entity, the { after it a brush",
     {"{", world, "{", plane_a, "}", "{", "{", plane_b, "}", "}", "{", plane_c, "}"},
     {"Brush0", tri_a, "Brush1", tri_b, "Brush2", tri_c}},
    {"the later piece of a long { line is the line after the {",
     {"{", world, "{" + std::string(260, ' ') + plane_a, "}", "}"},
     {"Brush0", tri_a},
     map_long_line_warning(1, 3)},
    {"a line after a { that a NUL cuts to nothing opens no brush",
     {"{", std::string(1, '\0') + plane_a, "{", plane_b, "}", "}"},
     {"Brush0", tri_b}},
    {"spaces around the line after a { do not count, a line of spaces opens no brush",
     {"{", "   ", "{", "  " + plane_a + "  ", "}", "}"},
     {"Brush0", tri_a}},
};

TEST(brush2tri_program, block_kinds_and_names_in_force) {
    for (const names_row& row : names_rows) {
        std::string map, raw;
        for (const std::string& line : row.map) map += line + "\r\n";
        for (const std::string& line : row.raw) raw += line + "\r\n";
        // A new run for each row: names and the counter do not carry over, so rows can be added or
        // moved freely.
        conversion_result got = convert_map(map);
        EXPECT_EQ(visible_bytes(got.raw), visible_bytes(raw)) << row.what;
        EXPECT_EQ(got.run.exit_status, 0) << row.what;
        EXPECT_EQ(got.run.screen, converting_screen) << row.what;
        // Checked apart from the RAW file, since a plane line that belongs to no brush leaves no
        // trace there and shows only in the warning.
        EXPECT_EQ(got.run.errors, row.errors) << row.what;
    }
}

} // namespace
