// The warnings tri2brush writes on standard error after a conversion: for each kind of trouble
// one line with the count, the first line and what to do, word for word; the MAP file's bytes
// stay those of the rule, and the exit status 0. A clean file prints nothing.
#include "plane_rule.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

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
                  "tri2brush: 1 brush wound counter-clockwise seen from outside (begun at line 1): "
                  "their planes face inward and editors build nothing of them; flip the normals in "
                  "the modeller and export again\n")
            << answers;
    }
}

// The line that tells a brush of fewer than four planes, as each single triangle below is.
const std::string few =
    "tri2brush: 1 brush of fewer than four planes, which is no solid (begun at line 1): editors "
    "reject or drop such a brush; each name line begins a brush of the triangles after it, so put "
    "one before each convex solid of four or more triangles\n";

struct warning_row {
    const char* what;
    std::vector<std::string> lines; // of the RAW file, each ended with CR LF
    std::string errors;             // all of standard error
};

const warning_row warning_rows[] = {
    {"two spaces in a row among the nine numbers",
     {"0  0 0 64 0 0 64 64 0"},
     "tri2brush: 1 triangle line with two spaces in a row among the nine numbers (at line 1): "
     "the numbers after them moved on to later coordinates and the empty field between them was "
     "read as 0; make the spaces single, for one with tr -s ' '\n" +
         few},
    {"a tab between numbers",
     {"1\t2 3 4 5 6 7 8 9 10"},
     "tri2brush: 1 triangle line with a tab among the nine numbers (at line 1): numbers joined by "
     "a tab were read as one field and the coordinates missing after it as 0; put single spaces "
     "between the numbers, for one with tr -s '\\t ' ' '\n" +
         few},
    {"fewer than nine numbers",
     {"0 0 0 64 0 0 64 64"},
     "tri2brush: 1 triangle line with fewer than nine numbers (at line 1): the missing "
     "coordinates were written as 0; every line that begins with a number is a triangle, so a "
     "name line must not begin with one\n" +
         few},
    {"a field that is not a number: a decimal comma",
     {"0 0 0 64 0 0 64 64 0,5"},
     "tri2brush: 1 triangle line with a field that is not a number (at line 1): such a field was "
     "read as far as it is a number, or as 0; write each coordinate as a plain number such as "
     "-12.5 (a comma is no decimal point)\n" +
         few},
    {"corners on one line",
     {"0 0 0 64 0 0 128 0 0"},
     "tri2brush: 1 triangle whose corners lie on one line or in one point as the MAP file holds "
     "them (at line 1): editors drop such planes; remove them in the modeller, or keep decimal "
     "points where rounding made them flat\n" +
         few},
    {"corners rounded into one point",
     {"0.2 0.1 0 0.4 0 0 0 0.3 0"},
     "tri2brush: 1 triangle whose corners lie on one line or in one point as the MAP file holds "
     "them (at line 1): editors drop such planes; remove them in the modeller, or keep decimal "
     "points where rounding made them flat\n" +
         few},
    {"a later piece of a long comment line read as a triangle",
     {"a " + std::string(259, 'b') + "0 0 0 64 0 0 64 64 0"},
     few + "tri2brush: 1 line longer than 260 bytes, a CR at the end counted, read in pieces of "
           "261 (at line 1): a later piece was taken as a triangle or a name line of its own; "
           "break such lines, or shorten the names and comments\n"},
    {"a later piece of a long name line read as a name line",
     {std::string(261, 'n') + "Wall"},
     "tri2brush: 1 line longer than 260 bytes, a CR at the end counted, read in pieces of 261 (at "
     "line 1): a later piece was taken as a triangle or a name line of its own; break such lines, "
     "or shorten the names and comments\n"},
    {"a line of 261 bytes and its LF: the empty rest is a name line",
     {"a " + std::string(259, 'b')},
     "tri2brush: 1 line longer than 260 bytes, a CR at the end counted, read in pieces of 261 (at "
     "line 1): a later piece was taken as a triangle or a name line of its own; break such lines, "
     "or shorten the names and comments\n"},
    {"a line cut at a NUL",
     {"a comment\0 0 0 0 64 0 0 64 64 0"s},
     "tri2brush: 1 line cut at a NUL byte (at line 1): the bytes after the NUL up to the line end "
     "were dropped; remove the NUL bytes, for one with tr -d '\\000'\n"},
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

} // namespace
