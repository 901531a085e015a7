// The warnings tri2brush writes on standard error after a conversion: for each kind of trouble
// one line in the form editors jump to, the file and the first line, then the count and what to
// do, word for word; the MAP file's bytes stay those of the rule, and the exit status 0. A clean
// file prints nothing.
#include "plane_rule.hpp"
#include "program_run.hpp"
#include "test_files.hpp"
#include "troubles.hpp"
#include "troubles_internal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string header = "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"textures.wad\"\r\n";

// A 64-unit cube of twelve triangles, each wound clockwise seen from outside, as a solid's
// planes are in a MAP file: (p2 - p1) x (p3 - p1) points inward.
const std::vector<std::string> clockwise_cube = {
    "0 0 0 64 64 0 0 64 0",    "0 0 0 64 0 0 64 64 0",    "0 0 64 64 64 64 64 0 64",
    "0 0 64 0 64 64 64 64 64", "0 0 0 64 0 64 64 0 0",    "0 0 0 0 0 64 64 0 64",
    "0 64 0 64 64 64 0 64 64", "0 64 0 64 64 0 64 64 64", "0 0 0 0 64 64 0 0 64",
    "0 0 0 0 64 0 0 64 64",    "64 0 0 64 64 64 64 64 0", "64 0 0 64 0 64 64 64 64",
};

// The same triangles with their second and third corners swapped: counter-clockwise.
std::vector<std::string> counter_clockwise_cube() {
    std::vector<std::string> cube;
    for (const std::string& line : clockwise_cube) {
        std::vector<std::string> f = fields_by_rule(line, 9);
        cube.push_back(f[0] + " " + f[1] + " " + f[2] + " " + f[6] + " " + f[7] + " " + f[8] + " " +
                       f[3] + " " + f[4] + " " + f[5]);
    }
    return cube;
}

std::string raw_lines(const std::vector<std::string>& lines) {
    std::string raw;
    for (const std::string& line : lines) raw += line + "\r\n";
    return raw;
}

run_result convert(const temp_dir& dir, const std::string& raw, const std::string& answers) {
    write_file(dir.file("ROOM.RAW"), raw);
    return run_program(tri2brush_program, {dir.path, "ROOM\n" + answers});
}

// The MAP file of RAW lines whose name lines have no triangle after them, options N and N: the
// comments as they are, the name lines as their name comments, the plane line of each triangle
// line by the rule, in one brush of the empty name that the first triangle opens.
std::string map_by_rule(const std::vector<std::string>& lines) {
    std::string map = header;
    bool opened = false;
    for (const std::string& line : lines) {
        if (numeric_length(line) == 0) {
            map += line.find(' ') != std::string::npos ? "// " + line + "\r\n"
                                                       : "// Brush name -- '" + line + "' //\r\n";
            continue;
        }
        if (!opened) map += "{\r\n// Brush name -- '' //\r\n";
        opened = true;
        map += plane_by_rule(line, false, false);
    }
    return map + (opened ? "}\r\n" : "") + "}\r\n";
}

TEST(winding, a_clockwise_cube_is_clean_and_a_counter_clockwise_one_is_told) {
    for (const char* answers : {"N\nN\n", "N\nY\n", "Y\n"}) {
        temp_dir dir;
        run_result run = convert(dir, raw_lines(clockwise_cube), answers);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.errors, "") << answers;
        EXPECT_EQ(read_file(dir.file("ROOM.MAP")), map_by_rule(clockwise_cube));

        temp_dir other;
        run = convert(other, "Cube\r\n" + raw_lines(counter_clockwise_cube()), answers);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.errors,
                  "ROOM.RAW:1: warning: 1 brush is inside out (\"Cube\" begins here): its planes "
                  "face inward and editors build nothing; flip the normals\n")
            << answers;
    }
}

// The line that tells a brush of fewer than four planes, as each single triangle below is.
const std::string few = "ROOM.RAW:1: warning: 1 brush has fewer than four planes (the unnamed "
                        "brush begins here): no solid; give each solid four or more triangles\n";

struct warning_row {
    const char* what;
    std::vector<std::string> lines; // of the RAW file, each ended with CR LF
    std::string errors;             // all of standard error
};

const warning_row warning_rows[] = {
    // clang-format off
    {"two spaces in a row among the nine numbers", {"0  0 0 64 0 0 64 64 0"}, "ROOM.RAW:1: warning: 1 triangle line has two spaces in a row: the numbers after them moved " "on; make the spaces single (tr -s ' ')\n" + few},
    {"a tab between numbers", {"1\t2 3 4 5 6 7 8 9 10"}, "ROOM.RAW:1: warning: 1 triangle line has a tab between numbers: both were read as one " "number; use single spaces instead\n" + few},
    {"fewer than nine numbers", {"0 0 0 64 0 0 64 64"}, "ROOM.RAW:1: warning: 1 triangle line has fewer than nine numbers: the missing ones were " "written as 0; a name must not begin with a digit\n" + few},
    {"more than nine numbers: a colour first", {"1 1 1 0 0 0 64 0 0 64 64 0", "0 1 1 0 0 0 64 0 0 64 64 0"}, "ROOM.RAW:1: warning: 2 triangle lines have more than nine numbers (the first is here): " "those after the ninth were not read; write only the nine coordinates\n" + few},
    // Fields after the ninth are not read, and a word there changes nothing.
    {"a word after the nine numbers is not told", {"0 0 0 64 0 0 64 64 0 wall"}, few},
    {"a field that is not a number: a decimal comma", {"0 0 0 64 0 0 64 64 0,5"}, "ROOM.RAW:1: warning: 1 triangle line has a field that is not a number: read as far as it " "is one, or as 0; write plain numbers such as -12.5\n" + few},
    {"corners on one line", {"0 0 0 64 0 0 128 0 0"}, "ROOM.RAW:1: warning: 1 triangle has corners on one line or in one point: editors drop such " "planes; remove them, or keep decimal points\n" + few},
    {"corners rounded into one point", {"0.2 0.1 0 0.4 0 0 0 0.3 0"}, "ROOM.RAW:1: warning: 1 triangle has corners on one line or in one point: editors drop such " "planes; remove them, or keep decimal points\n" + few},
    {"a triangle repeated in another turn", {"0 0 0 64 0 0 64 64 0", "64 64 0 0 0 0 64 0 0"}, "ROOM.RAW:2: warning: 1 triangle repeats an earlier one of the brush: editors keep one " "plane; remove the repeats\n" + few},
    {"a later piece of a long comment line read as a triangle", {"a " + std::string(259, 'b') + "0 0 0 64 0 0 64 64 0"}, few + "ROOM.RAW:1: warning: 1 line is longer than 260 bytes: a later piece was read as a " "triangle or a name line; break such lines\n"},
    {"a later piece of a long name line read as a name line", {std::string(261, 'n') + "Wall"}, "ROOM.RAW:1: warning: 1 line is longer than 260 bytes: a later piece was read as a " "triangle or a name line; break such lines\n"},
    {"a line of 261 bytes and its LF: the empty rest is a name line", {"a " + std::string(259, 'b')}, "ROOM.RAW:1: warning: 1 line is longer than 260 bytes: a later piece was read as a " "triangle or a name line; break such lines\n"},
    {"a line cut at a NUL", {"a comment\0 0 0 0 64 0 0 64 64 0"s}, "ROOM.RAW:1: warning: 1 line is cut at a NUL byte: the bytes after it were dropped; remove " "the NULs (tr -d '\\000')\n"},
    // clang-format on
};

TEST(warnings, each_kind_has_its_line_and_the_map_file_stays_the_rule_s) {
    for (const warning_row& row : warning_rows) {
        temp_dir dir;
        run_result run = convert(dir, raw_lines(row.lines), "N\nN\n");
        EXPECT_EQ(run.exit_status, 0) << row.what;
        EXPECT_EQ(run.errors, row.errors) << row.what;
        // The lines as the program reads them: its CR counted, a long line in pieces of 261
        // bytes, a piece that ends at the LF or fills the 261 without its CR, and an empty one
        // for the LF after a full piece; each cut at a NUL.
        std::vector<std::string> read;
        for (const std::string& line : row.lines) {
            std::string collected = line + "\r";
            for (std::size_t at = 0; at < collected.size(); at += 261) {
                std::string piece = collected.substr(at, 261);
                if (piece.back() == '\r') piece.pop_back();
                read.push_back(trim_spaces(piece.substr(0, piece.find('\0'))));
            }
            if (collected.size() % 261 == 0) read.push_back("");
        }
        EXPECT_EQ(visible_bytes(read_file(dir.file("ROOM.MAP"))), visible_bytes(map_by_rule(read)))
            << row.what;
    }
}

// Each warning stays under 200 columns with a file name of 30 characters, counts and lines of
// seven digits and a brush name as long as a line can make it.
TEST(warnings, every_line_is_shorter_than_200_columns) {
    std::string start = std::string(30, 'f') + ":1234567: warning: ";
    for (int kind = 0; kind < trouble_kinds; ++kind)
        for (std::int64_t count : {1, 1234567}) {
            std::string line =
                start + warning_text(static_cast<trouble>(kind), count, std::string(260, 'n'));
            EXPECT_LT(line.size(), 200u) << line;
        }
}

// A long name is shown cut, to 20 characters with its "..."; a double quote in it is shown as a
// single one, so that no editor takes what stands between two of them for a file.
TEST(warnings, name_brushes_shortly_and_without_double_quotes) {
    EXPECT_EQ(warning_text(trouble::not_convex, 2, std::string(21, 'n')),
              "2 brushes are not convex (the first, \"" + std::string(17, 'n') +
                  "...\", begins here): editors build where their planes meet; split each into "
                  "convex groups");
    EXPECT_EQ(warning_text(trouble::inside_out, 1, std::string(20, 'n')),
              "1 brush is inside out (\"" + std::string(20, 'n') +
                  "\" begins here): its planes face inward and editors build nothing; flip the "
                  "normals");
    EXPECT_EQ(warning_text(trouble::not_closed, 1, "Door \"12\": 3"),
              "1 brush is not closed (\"Door '12': 3\" begins here): a face is missing, open or "
              "flipped; close the mesh");
    EXPECT_EQ(warning_text(trouble::few_planes, 3, ""),
              "3 brushes have fewer than four planes (the first, the unnamed brush, begins here): "
              "no solid; give each solid four or more triangles");
    EXPECT_EQ(warning_text(trouble::convexity_unjudged, 2, "Big"),
              "2 brushes of over 4,096 planes are closed, convexity not judged (the first, "
              "\"Big\", begins here); split each into convex groups");
}

} // namespace
