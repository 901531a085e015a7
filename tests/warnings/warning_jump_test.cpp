// The warnings of both programs are lines editors jump to: Vim's :cfile with its errorformat as it
// comes, and the pattern Emacs' compilation mode reads as GNU's, each take from every line the
// file as it lies on disk, here in a folder whose name holds a space, and the line of the kind's
// first trouble, which holds what the warning speaks of.
#include "meshes.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

struct place {
    std::string file;
    long line;
    friend bool operator==(const place&, const place&) = default;
};

std::ostream& operator<<(std::ostream& out, const place& p) {
    return out << p.file << ":" << p.line;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A RAW file with every kind of tri2brush's warnings, and the line each is told at, in their
// order: the field kinds, flat, repeated, few planes, not closed, not convex, inside out, the
// brush too large to judge, the long line, the NUL.
struct raw_case {
    std::string bytes;
    std::vector<long> lines;
};

raw_case every_raw_kind() {
    std::string raw;
    long line = 0;
    auto add = [&](const std::string& text) {
        raw += text + "\r\n";
        return ++line;
    };
    auto add_mesh = [&](const mesh& m) {
        for (const std::string& l : lines_of(raw_lines_of(m))) add(l.substr(0, l.size() - 1));
    };
    long wall = add("Wall");
    add_mesh(prism({{0, 0}, {128, 0}, {128, 64}, {64, 64}, {64, 128}, {0, 128}},
                   {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}, 0, 64));
    long box = add("Box");
    mesh open = cube({0, 0, 0}, 64);
    open.erase(open.begin(), open.begin() + 2);
    add_mesh(open);
    long inverted = add("Inverted");
    add_mesh(reversed(cube({0, 0, 0}, 64)));
    add("Junk");
    long spaces = add("0  0 0 64 0 0 64 64 0");
    long tab = add("1\t2 3 4 5 6 7 8 9 10");
    long few_fields = add("0 0 0 64 0 0 64 64");
    long many = add("1 1 1 0 0 0 64 0 0 64 64 0");
    long not_number = add("0 0 0 64 0 0 0 64 0,5");
    long flat = add("0 0 0 64 0 0 128 0 0");
    add("0 0 64 64 0 64 64 64 64");
    long repeat = add("64 0 64 64 64 64 0 0 64");
    long long_line = add("a " + std::string(259, 'b') + "5 5 5 64 0 0 64 64 0");
    long nul = add("a comment\0 and more"s);
    long tiny = add("Tiny");
    add("0 0 0 64 0 0 64 64 0");
    long big = add("Big");
    add_mesh(parabola_prism(513, 64));
    return {raw,
            {spaces, tab, few_fields, many, not_number, flat, repeat, tiny, box, wall, inverted,
             big, long_line, nul}};
}

const std::string plane_a = "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000";

// A MAP file with every kind of brush2tri's warnings but the empty RAW file, told at lines 3,
// 16 and 4: a plane line in the entity, a patch, a long comment whose later piece is a brush
// name; and one without a brush of planes, told at line 1.
const std::string every_map_kind = "{\r\n\"classname\" \"worldspawn\"\r\n" + plane_a +
                                   "\r\n{\r\npatchDef2\r\n{\r\ntextures/x\r\n( 3 3 0 0 0 "
                                   ")\r\n(\r\n( ( 1 2 3 4 5 ) )\r\n)\r\n}\r\n}\r\n{"
                                   "\r\n" +
                                   plane_a + "\r\n// " + std::string(258, 'c') +
                                   "// BRUSH NAME 'Door'\r\n}\r\n}\r\n";
const std::string empty_map = "{\r\n\"classname\" \"worldspawn\"\r\n}\r\n";

// Runs both programs on the files above in the folder, from the folder's parent, and gives all
// they wrote on standard error and the places it should name, in order.
struct warned {
    std::string errors;
    std::vector<place> places;
};

warned run_both(const temp_dir& dir) {
    fs::create_directories(dir.file("my rooms"));
    raw_case raw = every_raw_kind();
    write_file(dir.file("my rooms/ROOM.RAW"), raw.bytes);
    write_file(dir.file("my rooms/LEVEL.MAP"), every_map_kind);
    write_file(dir.file("my rooms/EMPTY.MAP"), empty_map);
    warned w;
    run_result tri = run_program(tri2brush_program, {dir.path, "my rooms/room\nn\nn\n"});
    EXPECT_EQ(tri.exit_status, 0);
    run_result map = run_program(brush2tri_program, {dir.path, "my rooms/level\n"});
    EXPECT_EQ(map.exit_status, 0);
    run_result empty = run_program(brush2tri_program, {dir.path, "my rooms/empty\n"});
    EXPECT_EQ(empty.exit_status, 0);
    w.errors = tri.errors + map.errors + empty.errors;
    for (long line : raw.lines) w.places.push_back({"my rooms/ROOM.RAW", line});
    for (long line : {3, 16, 4}) w.places.push_back({"my rooms/LEVEL.MAP", line});
    w.places.push_back({"my rooms/EMPTY.MAP", 1});
    return w;
}

// The places a pattern finds, one for each line of the text that it matches.
std::vector<place> places_by(const std::regex& pattern, const std::string& text) {
    std::vector<place> found;
    for (const std::string& line : lines_of(text)) {
        std::smatch m;
        if (std::regex_search(line, m, pattern)) found.push_back({m[1], std::stol(m[2])});
    }
    return found;
}

TEST(warning_lines, name_the_file_and_the_line_for_both_patterns) {
    temp_dir dir;
    warned w = run_both(dir);
    ASSERT_EQ(lines_of(w.errors).size(), w.places.size()) << w.errors;
    // Vim's %f:%l:%m: the shortest text before a ":" that digits and a ":" follow.
    const std::regex vim_default("^(.+?):([0-9]+):(.*)$");
    // Emacs' pattern for GNU's form, without its column and range parts, which these lines lack:
    // an optional program name, the file (not only digits; a space in it not before "-" or "/",
    // a ":" not before a space), ":", the line, ":".
    const std::regex emacs_gnu("^(?:[A-Za-z][-.A-Za-z0-9]+: ?)?([0-9]*[^0-9\\n](?:[^\\n :]| "
                               "[^-/\\n]|:[^ \\n])*?): ?([0-9]+):");
    EXPECT_EQ(places_by(vim_default, w.errors), w.places) << w.errors;
    EXPECT_EQ(places_by(emacs_gnu, w.errors), w.places) << w.errors;
    // Every line is "FILE:LINE: warning: " and the words, under 200 columns.
    for (const std::string& line : lines_of(w.errors)) {
        EXPECT_NE(line.find(": warning: "), std::string::npos) << line;
        EXPECT_LT(line.size(), 200u) << line;
    }
}

// Vim reads the warnings with :cfile, its errorformat as it comes, and jumps to each in turn:
// the file it opens and the line the cursor stands on are the ones the warning names.
TEST(warning_lines, vim_jumps_to_each) {
    std::string vim = program_on_path("vim");
    if (vim.empty()) GTEST_SKIP() << "Vim is not installed; ./run test installs it";
    temp_dir dir;
    warned w = run_both(dir);
    write_file(dir.file("warnings"), w.errors);
    write_file(dir.file("jump.vim"), "let found = []\n"
                                     "for i in range(1, len(getqflist()))\n"
                                     "  silent execute 'cc ' . i\n"
                                     "  call add(found, expand('%') . ':' . line('.'))\n"
                                     "endfor\n"
                                     "call writefile(found, 'jumps')\n");
    run_result run = run_program(vim, {dir.path,
                                       "",
                                       60,
                                       -1,
                                       {"-u", "NONE", "-i", "NONE", "-N", "-n", "-es", "-c",
                                        "cfile warnings", "-S", "jump.vim", "-c", "qa!"}});
    ASSERT_EQ(run.exit_status, 0) << run.screen << run.errors;
    std::vector<place> jumped;
    for (const std::string& line : lines_of(read_file(dir.file("jumps")))) {
        std::size_t colon = line.rfind(':');
        jumped.push_back({line.substr(0, colon), std::stol(line.substr(colon + 1))});
    }
    EXPECT_EQ(jumped, w.places) << w.errors;
}

} // namespace
