// The MAP files tri2brush writes are ones level editors open: every plane line stands in a
// brush, the braces match, no brush is without planes, and nothing follows the last line end.
// A name line's "{" and the comments after it wait for the group's first triangle line, 65,536
// bytes at most, and an error stop writes what waits as it stands. Every triangle comes back
// through brush2tri.
#include "map_shape.hpp"
#include "number_text.hpp"
#include "program_run.hpp"
#include "test_files.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

const std::string header = "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"textures.wad\"\r\n";

std::string crlf_lines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

std::string name_comment(const std::string& name) {
    return "// Brush name -- '" + name + "' //\r\n";
}

// The nine values of a triangle line, as text_value reads its single-spaced fields.
std::vector<double> values_of(const std::string& line) {
    std::vector<double> values;
    std::size_t start = 0;
    for (int n = 0; n < 9; ++n) {
        std::size_t space = line.find(' ', start);
        values.push_back(text_value(line.substr(start, space - start)));
        start = space == std::string::npos ? line.size() : space + 1;
    }
    return values;
}

struct balanced_case {
    const char* what;
    std::string raw;
};

// RAW files that gave an unbalanced MAP file, planes outside a brush or brushes without planes.
std::vector<balanced_case> balanced_cases() {
    return {
        // clang-format off
        {"the Blender-style file: triangles and no name line", read_file(std::string(corpus_dir) + "/raw/assimp_wuson_blender-style.raw")},
        {"comments only", crlf_lines({"made by hand", "for the test"})},
        {"two name lines in a row", crlf_lines({"Floor", "Wall", "0 0 0 64 0 0 64 64 0", "0 64 0 64 64 0 64 64 32"})},
        {"a last line that is empty, which is a name line", crlf_lines({"Floor", "0 0 0 64 0 0 64 64 0", ""})},
        // clang-format on
    };
}

TEST(tri2brush_map, is_balanced_and_every_triangle_comes_back) {
    for (const balanced_case& c : balanced_cases()) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        write_file(dir.file("ROOM.RAW"), c.raw);
        run_result there = run_program(tri2brush_program, {dir.path, "ROOM\nN\nY\n"});
        ASSERT_EQ(there.exit_status, 0) << there.errors;
        std::string map = read_file(dir.file("ROOM.MAP"));
        map_shape shape = shape_of_map(map);
        EXPECT_EQ(shape_problems(shape), "");
        EXPECT_EQ(map.find('\0'), std::string::npos);

        std::vector<std::string> triangles;
        for (const std::string& line : trimmed_lines(c.raw))
            if (numeric_length(line) > 0) triangles.push_back(line);
        EXPECT_EQ(shape.planes, static_cast<int>(triangles.size()));

        std::filesystem::remove(dir.file("ROOM.RAW"));
        run_result back = run_program(brush2tri_program, {dir.path, "ROOM\n"});
        ASSERT_EQ(back.exit_status, 0) << back.errors;
        std::vector<std::string> returned;
        for (const std::string& line : trimmed_lines(read_file(dir.file("ROOM.RAW"))))
            if (!line.starts_with("Brush")) returned.push_back(line);
        ASSERT_EQ(returned.size(), triangles.size());
        for (std::size_t t = 0; t < triangles.size(); ++t)
            ASSERT_EQ(values_of(returned[t]), values_of(triangles[t])) << "triangle " << t;
        EXPECT_EQ(back.errors, triangles.empty() ? nothing_written_warning("ROOM.MAP") : "");
    }
}

// Comment lines of the group named Big that make, with its "{" and name comment, exactly total
// bytes of the MAP file. A comment line of b bytes there, "// ", its text and CR LF, is a RAW
// line of b - 5 bytes, "a " and letters: fewer than 261, so that it is read at once.
std::vector<std::string> comments_making(std::size_t total) {
    std::size_t left = total - (3 + name_comment("Big").size());
    std::size_t full = (left - 8) / 255;
    std::vector<std::size_t> sizes(full, 255);
    std::size_t rest = left - 255 * full; // 8 to 262
    if (rest > 255) {
        sizes.push_back(130);
        rest -= 130;
    }
    sizes.push_back(rest);
    std::vector<std::string> texts;
    for (std::size_t size : sizes) texts.push_back("a " + std::string(size - 7, 'c'));
    return texts;
}

std::string comment_bytes(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const std::string& text : texts) bytes += "// " + text + "\r\n";
    return bytes;
}

std::string raw_of(const std::vector<std::string>& texts, bool with_a_triangle) {
    std::string raw = "Big\r\n";
    for (const std::string& text : texts) raw += text + "\r\n";
    if (with_a_triangle) raw += "0 0 0 64 0 0 64 64 0\r\n";
    return raw + crlf_lines({"Next", "0 0 0 0 64 0 64 64 0"});
}

run_result convert(const temp_dir& dir, const std::string& raw) {
    write_file(dir.file("ROOM.RAW"), raw);
    return run_program(tri2brush_program, {dir.path, "ROOM\nN\nN\n"});
}

// 65,536 bytes may wait for a group's first triangle: at the limit a group without one leaves
// its comments and no brush; one byte more and the "{" is written with them, as they stand, so
// that the group is a brush without planes. A group with a triangle gives the same bytes on both
// sides of the limit, the bytes it always gave.
TEST(tri2brush_map, waits_for_the_first_triangle_up_to_65536_bytes) {
    const std::string plane_a = "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000\r\n";
    const std::string next =
        "{\r\n" + name_comment("Next") +
        "( 0 0 0 ) ( 0 64 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000\r\n}\r\n";
    for (std::size_t total : {std::size_t{65536}, std::size_t{65537}}) {
        SCOPED_TRACE(total);
        std::vector<std::string> texts = comments_making(total);
        std::string waited = "{\r\n" + name_comment("Big") + comment_bytes(texts);
        ASSERT_EQ(waited.size(), total);

        temp_dir dir;
        run_result run = convert(dir, raw_of(texts, false));
        EXPECT_EQ(run.exit_status, 0);
        std::string map = read_file(dir.file("ROOM.MAP"));
        if (total == 65536) {
            EXPECT_EQ(map, header + waited.substr(3) + next + "}\r\n");
            EXPECT_EQ(run.errors, few_planes_warning(1, texts.size() + 2, "Next"));
        } else {
            EXPECT_EQ(map, header + waited + "}\r\n" + next + "}\r\n");
            EXPECT_EQ(run.errors, few_planes_warning(2, 1, "Big"));
        }

        temp_dir with;
        run = convert(with, raw_of(texts, true));
        EXPECT_EQ(read_file(with.file("ROOM.MAP")),
                  header + waited + plane_a + "}\r\n" + next + "}\r\n");
    }
}

// A read fails while the name line and comments of a group wait: they are written first, as they
// stand, its "{" too, and the stop follows.
TEST(tri2brush_map, an_error_stop_writes_what_waits_as_it_stands) {
    std::string raw = "Floor\r\n";
    for (int k = 0; raw.size() < 3000; ++k)
        raw += "comment line number " + std::to_string(k) + "\r\n";
    raw += "0 0 0 64 0 0 64 64 0\r\n";
    // The lines that end in the first block of 2048 bytes, which the program still reads.
    std::string read = raw.substr(0, raw.rfind('\n', 2047) + 1);
    std::string waited = "{\r\n";
    for (const std::string& line : trimmed_lines(read))
        waited += line == "Floor" ? name_comment("Floor") : "// " + line + "\r\n";

    temp_dir dir;
    write_file(dir.file("ROOM.RAW"), raw);
    run_options options{dir.path, "ROOM\nN\nN\n"};
    options.environment = fault_environment({"FAULT_READ_ERRNO=EIO", "FAULT_READ_AFTER=2048"});
    run_result run = run_program(tri2brush_program, options);
    EXPECT_EQ(run.exit_status, 243);
    EXPECT_EQ(run.errors, error_stop(-13, "tri2brush: reading ROOM.RAW: Input/output error"));
    EXPECT_EQ(visible_bytes(read_file(dir.file("ROOM.MAP"))), visible_bytes(header + waited));
}

} // namespace
