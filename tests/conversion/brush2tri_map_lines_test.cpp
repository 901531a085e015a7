// The MAP lines brush2tri reads, run through the built program: brushes and entities, names,
// the look-ahead after "{", and lines that are passed over.
#include "map_lines.hpp"
#include "map_lines_internal.hpp"

#include "brush2tri_run.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The three plane lines hold different points, so a RAW line in a failure tells which plane it
// came from. Each pairs with the tri_ text of the same letter: plane_b's points "( -16 8 0 ) ( 48
// 8 0 ) ( 48 72 0 )" must come out as "-16 8 0 48 8 0 48 72 0", parentheses and texture part gone.
// Change a plane line and its tri_ text together. These constants must also stay above map_rows,
// whose rows copy them while the file's globals are initialized in order.
const std::string plane_a = "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000";
const std::string plane_b = "( -16 8 0 ) ( 48 8 0 ) ( 48 72 0 ) sky1 0 0 0 1.000000 1.000000";
const std::string plane_c = "( 0 64 0 ) ( 64 64 0 ) ( 64 64 32 ) sky1 0 0 0 1.000000 1.000000";
// Numbers joined by single spaces, without a line end; the tests add CR LF where they build the
// expected file.
const std::string tri_a = "0 0 0 64 0 0 64 64 0";
const std::string tri_b = "-16 8 0 48 8 0 48 72 0";
const std::string tri_c = "0 64 0 64 64 0 64 64 32";
// An entity's key/value line. It begins with a quote, neither "(" nor "/", so the "{" before it
// opens an entity. With a comment line in its place the same "{" is taken for a brush, which a row
// below shows.
const std::string world = "\"classname\" \"worldspawn\"";

// One MAP file and what a run on it must give. Exit status and screen text are no fields, because
// every row must end with status 0 and the same screen text.
struct map_row {
    const char* what;
    std::vector<std::string> map; // lines, each written with CR LF
    std::vector<std::string> raw; // the RAW file's lines
    // Left out, it demands silence: the test compares the whole text in every row, so an
    // unexpected warning fails the row too.
    std::string errors = "";      // the warnings on standard error
};

const map_row map_rows[] = {
    // clang-format off
    {"a world with two brushes", {"{", world, "{", plane_a, plane_b, "}", "{", plane_c, "}", "}"}, {"Brush0", tri_a, tri_b, "Brush1", tri_c}},
    {"counter names run on across entities; a named brush takes no number", {"{", world, "{", plane_a, "}", "}", "{", "\"classname\" \"func_door\"", "// BRUSH NAME 'Door'", "{", plane_b, "}", "{", plane_c, "}", "}"}, {"Brush0", tri_a, "Door", tri_b, "Brush1", tri_c}},
    {"a name before the brush's {", {"{", world, "// BRUSH NAME -- 'Floor' //", "{", plane_a, "}", "}"}, {"Floor", tri_a}},
    {"a name right after the brush's {: the line read ahead is read again", {"{", world, "{", "// BRUSH NAME -- 'Floor' //", plane_a, "}", "}"}, {"Floor", tri_a}},
    {"a second name before the first plane line replaces the first", {"{", world, "// BRUSH NAME 'Old'", "{", "// BRUSH NAME 'New'", plane_a, "}", "}"}, {"New", tri_a}},
    {"a name after the first plane line changes nothing and is emptied at }", {"{", world, "{", plane_a, "// BRUSH NAME 'Late'", plane_b, "}", "{", plane_c, "}", "}"}, {"Brush0", tri_a, tri_b, "Brush1", tri_c}},
    {"a name before an entity's { is emptied by that {", {"// BRUSH NAME 'Lost'", "{", world, "{", plane_a, "}", "}"}, {"Brush0", tri_a}},
    {"a name as long as a comment line can give", {"{", world, "//BRUSH NAME'" + std::string(246, 'n') + "'", "{", plane_a, "}", "}"}, {std::string(246, 'n'), tri_a}},
    {"a name between brushes names the next brush only", {"{", world, "{", plane_a, "}", "// BRUSH NAME 'Wall'", "{", plane_b, "}", "{", plane_c, "}", "}"}, {"Brush0", tri_a, "Wall", tri_b, "Brush1", tri_c}},
    {"the name is what stands between the first and the last quote", {"{", world, "// BRUSH NAME 'it's mine' //", "{", plane_a, "}", "{", "//BRUSH NAME ''", plane_b, "}", "{", "// BRUSH NAME 'half", plane_c, "}", "}"}, {"it's mine", tri_a, "Brush0", tri_b, "Brush1", tri_c}},
    {"BRUSH NAME counts only in capitals and only in a line that begins with /", {"{", world, "// Brush name -- 'Floor' //", "{", plane_a, "}", "{", "// brush 1", "\"BRUSH NAME\" 'Wall'", plane_b, "}", "}"}, {"Brush0", tri_a, "Brush1", tri_b}},
    {"a brush without plane lines writes nothing and takes no number", {"{", world, "{", "// no planes", "}", "{", plane_a, "}", "}"}, {"Brush0", tri_a}, skipped_blocks_warning(1, 3)},
    {"a brush whose plane lines give no triangle still writes its name", {"{", world, "{", "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 )", "}", "{", plane_a, "}", "}"}, {"Brush0", "Brush1", tri_a}},
    {"tab-indented {, } and plane lines are passed over; spaces are not", {"{", world, "{", plane_a, "\t" + plane_b, "\t}", "   " + plane_c + "   ", "}", "\t{", plane_a, "\t}", "}"}, {"Brush0", tri_a, tri_c}, planes_outside_warning(1, 10)},
    {"two brushes without } between share the name line and the number", {"{", world, "{", plane_a, "{", plane_b, "}", "{", plane_c, "}", "}"}, {"Brush0", tri_a, "Brush0", tri_b, "Brush1", tri_c}},
    {"plane lines directly in an entity, after its key/value line, are no brush's", {"{", world, plane_a, "{", plane_b, "}", "}"}, {"Brush0", tri_b}, planes_outside_warning(1, 3)},
    {"an entity whose first line is a comment is taken for a brush", {"{", "// entity 1", plane_a, world, "{", plane_b, "}", "}"}, {"Brush0", tri_a, "Brush0", tri_b}},
    {"an entity taken for a brush writes nothing without a plane line", {"{", "// entity 1", world, "{", plane_a, "}", "}"}, {"Brush0", tri_a}},
    // The look-ahead after "{": the brush that follows its entity's "{" directly is kept.
    {"a brush's { right after its entity's {", {"{", "{", plane_a, "}", "{", plane_b, "}", "}"}, {"Brush0", tri_a, "Brush1", tri_b}},
    // Every other line after an entity's "{" gives the same RAW file as when it was consumed.
    {"three { in a row: the third opens the brush, as before", {"{", "{", "{", "// BRUSH NAME 'Deep'", plane_a, "}", "}", "}"}, {"Deep", tri_a}},
    {"an empty line after an entity's {", {"{", "", "{", plane_a, "}", "}"}, {"Brush0", tri_a}},
    {"a key/value line after an entity's {, even one that mentions BRUSH NAME", {"{", "\"note\" \"BRUSH NAME 'X'\"", "{", plane_a, "}", "}"}, {"Brush0", tri_a}},
    {"a } after an entity's {, also inside an open brush", {"{", world, "{", plane_a, "{", "}", plane_b, "}", "{", plane_c, "}", "}"}, {"Brush0", tri_a, "Brush1", tri_c}, planes_outside_warning(1, 7)},
    {"a tab-indented plane line after an entity's {", {"{", "\t" + plane_a, "{", plane_b, "}", "}"}, {"Brush0", tri_b}},
    {"a word line after an entity's {, as brushDef and patchDef2 stand", {"{", "brushDef", "{", plane_a, "}", "}", "{", "patchDef2", "{", "textures/x", "( 3 3 0 0 0 )", "(", "( ( 1 2 3 4 5 ) ( 6 7 8 9 10 ) ( 1 1 1 1 1 ) )", ")", "}", "}"}, {"Brush0", tri_a}, skipped_blocks_warning(1, 9)},
    {"the line read ahead is the last line", {"{", world}, {}, nothing_written_warning()},
    {"a line longer than 261 bytes comes in pieces, each a line of its own", {"{", world, "{", plane_a + std::string(261 - plane_a.size(), ' ') + plane_b, "}", "}"}, {"Brush0", tri_a, tri_b}, map_long_line_warning(1, 4)},
    // Which block a "{" opens, where only the line after it tells the kind, and which name a
    // brush takes, where a counter name stays in force until a "}", an entity's "{" or a
    // comment drops it.
    {"a brush-name comment without quotes drops the counter name in force", {"{", world, "{", plane_a, "// BRUSH NAME", "{", plane_b, "}", "}"}, {"Brush0", tri_a, "Brush1", tri_b}},
    {"an entity's { drops the counter name in force", {"{", world, "{", plane_a, "{", world, "{", plane_b, "}", "}", "}"}, {"Brush0", tri_a, "Brush1", tri_b}},
    {"a brush opened inside a brush keeps a name from a comment", {"{", world, "// BRUSH NAME 'A'", "{", plane_a, "{", plane_b, "}", "}"}, {"A", tri_a, "A", tri_b}},
    {"a brush opened inside a brush after a comment line keeps the counter name", {"{", world, "{", plane_a, "{", "// x", plane_b, "}", "{", "}", plane_c, "}"}, {"Brush0", tri_a, "Brush0", tri_b}, planes_outside_warning(1, 11)},
    {"a key line after a { inside a brush makes it an entity: its plane lines are no brush's", {"{", world, "{", plane_a, "{", "\"k\" \"v\"", plane_b, "}", "}"}, {"Brush0", tri_a}, planes_outside_warning(1, 7)},
    {"a { right after a closed brush's } opens an entity, the { after it a brush", {"{", world, "{", plane_a, "}", "{", "{", plane_b, "}", "}", "{", plane_c, "}"}, {"Brush0", tri_a, "Brush1", tri_b, "Brush2", tri_c}},
    {"the later piece of a long { line is the line after the {", {"{", world, "{" + std::string(260, ' ') + plane_a, "}", "}"}, {"Brush0", tri_a}, map_long_line_warning(1, 3)},
    {"a line after a { that a NUL cuts to nothing opens no brush", {"{", std::string(1, '\0') + plane_a, "{", plane_b, "}", "}"}, {"Brush0", tri_b}},
    {"spaces around the line after a { do not count, a line of spaces opens no brush", {"{", "   ", "{", "  " + plane_a + "  ", "}", "}"}, {"Brush0", tri_a}},
    // clang-format on
};

// Each row is a conversion of its own, so counter names start again at Brush0. The checks are
// EXPECT, not ASSERT: a failing row is reported by its what text and the rows after it still run.
TEST(brush2tri_program, map_lines) {
    for (const map_row& row : map_rows) {
        std::string map, raw;
        for (const std::string& line : row.map) map += line + "\r\n";
        // A row with no RAW lines leaves this empty, so the RAW output must then be empty as well.
        for (const std::string& line : row.raw) raw += line + "\r\n";
        conversion_result got = convert_map(map);
        EXPECT_EQ(visible_bytes(got.raw), visible_bytes(raw)) << row.what;
        // Rows that expect a warning are held to status 0 too: a warning does not make the run
        // fail.
        EXPECT_EQ(got.run.exit_status, 0) << row.what;
        EXPECT_EQ(got.run.screen, converting_screen) << row.what;
        EXPECT_EQ(got.run.errors, row.errors) << row.what;
    }
}

// The look-ahead after a "{" on the last line finds no line: the error stop keeps what the RAW
// file holds.
TEST(brush2tri_program, a_brace_as_the_last_line_stops_with_error_62) {
    conversion_result got = convert_map(crlf_lines({"{", world, "{", plane_a, "}", "{"}));
    // The brush closed before the stop must already be in the RAW file, name line and triangle
    // both.
    EXPECT_EQ(got.raw, crlf_lines({"Brush0", tri_a}));
    EXPECT_EQ(got.run.screen, converting_screen);
    EXPECT_EQ(got.run.errors, error_62_after_a_brace);
    // The exit status is the error's own number, unlike the 0 of runs that only warn.
    EXPECT_EQ(got.run.exit_status, 62);
}

// The look-ahead fault shown on a small file: a world whose first brush comes right after its
// "{", and a door entity made the same way.
TEST(brush2tri_program, a_brush_right_after_its_entity_is_not_lost) {
    // Input and expected output are a pair of files in the fixture directory; a change to the MAP
    // file needs the matching change in the RAW file.
    std::string fixtures = std::string(fixture_dir) + "/brush2tri/";
    conversion_result got = convert_map(read_file(fixtures + "brush_after_entity.map"));
    EXPECT_EQ(visible_bytes(got.raw),
              visible_bytes(read_file(fixtures + "brush_after_entity.raw")));
    EXPECT_EQ(got.run.exit_status, 0);
}

// The number in a counter name behaves as a signed 16-bit value. With 32770 brushes, k = 32767
// still gives Brush32767, k = 32768 gives 32768 - 65536 = -32768, and k = 32769 gives -32767, so
// two names past the wrap are checked.
TEST(brush2tri_program, counter_names_wrap_after_32767) {
    std::string map = "{\r\n" + world + "\r\n", raw;
    for (int k = 0; k < 32770; ++k) {
        // The "}" after each plane line matters: without it the next brush would share the name
        // and number of the one before, and the counter would not move.
        map += "{\r\n" + plane_a + "\r\n}\r\n";
        raw += "Brush" + std::to_string(k < 32768 ? k : k - 65536) + "\r\n" + tri_a + "\r\n";
    }
    // Closes the one world entity that holds all the brushes.
    map += "}\r\n";
    conversion_result got = convert_map(map);
    EXPECT_EQ(got.run.exit_status, 0);
    // The last lines, Brush-32768 and Brush-32767 among them, show in a failure.
    EXPECT_TRUE(got.raw == raw) << visible_bytes(
        got.raw.substr(got.raw.size() - std::min<std::size_t>(got.raw.size(), 100)));
}

// A comment line and the name expected from it; the line itself labels the row in a failure.
struct name_row {
    std::string line, name;
};

// Calls name_in_comment directly, without running the program. No quote, a single quote and two
// adjacent quotes all give an empty name, so the result cannot tell them apart; in the program
// such a brush gets a counter name. Spaces inside the quotes are kept. The last row has no BRUSH
// NAME and still yields a'b'c, so the function itself does not ask for those words.
TEST(name_in_comment, text_strictly_between_the_first_and_the_last_quote) {
    const name_row rows[] = {
        {"// BRUSH NAME -- 'Floor' //", "Floor"},
        {"// BRUSH NAME 'it's' //", "it's"},
        {"// BRUSH NAME ' spaced  '", " spaced  "},
        {"// BRUSH NAME ''", ""},
        {"// BRUSH NAME 'half", ""},
        {"// BRUSH NAME", ""},
        {"/'a'b'c'", "a'b'c"},
    };
    for (const name_row& row : rows) EXPECT_EQ(name_in_comment(row.line), row.name);
}

} // namespace
