// The conversion run of brush2tri: the empty MAP file, the RAW file replaced or kept, the error
// stops and what they leave behind.
#include "brush2tri_run.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <sys/stat.h>

namespace {

// Three points, then the texture's name and numbers. The conversion keeps just the nine
// coordinates: "0 0 0 64 0 0 64 64 0".
const std::string plane = "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000";
const std::string square = "\xE2\x96\xA0"; // 0xFE on a UTF-8 screen

// The worked example as tri2brush writes it, and as it wrote it before 1.2.0, with a NUL after
// the last line end: every line is converted, and the NUL is read as a last line without a line
// end, an empty one that changes nothing.
TEST(brush2tri_conversion, a_map_written_by_tri2brush_converts_to_its_end) {
    std::string room = read_file(std::string(examples_dir) + "/ROOM.MAP");
    // The example must end in a line end, or the NUL added below would join the last "}" instead
    // of making a line of its own.
    ASSERT_TRUE(room.ends_with("}\r\n}\r\n"));
    // The NUL is added as a character; as the string literal "\0" it would add nothing, and both
    // rounds would test the same map.
    for (const std::string& map : {room, room + '\0'}) {
        conversion_result got = convert_map(map);
        EXPECT_EQ(
            visible_bytes(got.raw),
            visible_bytes(crlf_lines({"Brush0", "0 0 0 64 0 0 64 64 0", "-16 8 0 48 8 0 48 72 0",
                                      "Brush1", "0 64 0 64 64 0 64 64 32"})));
        EXPECT_EQ(got.run.screen, converting_screen);
        EXPECT_EQ(got.run.errors, "");
        EXPECT_EQ(got.run.exit_status, 0);
    }
}

TEST(brush2tri_conversion, an_empty_map_file_leaves_the_raw_file_alone) {
    temp_dir dir;
    write_file(dir.file("LEVEL.MAP"), "");
    write_file(dir.file("LEVEL.RAW"), "old triangles\r\n");
    // The answer has no extension: the program reads LEVEL.MAP and derives LEVEL.RAW from the same
    // name.
    run_result got = run_program(brush2tri_program, {dir.path, "LEVEL\n"});
    EXPECT_EQ(got.screen, crlf_lines({" Input MAP file: LEVEL", "Output RAW file: LEVEL.RAW",
                                      square + " This file is empty!"}));
    EXPECT_EQ(got.exit_status, 1);
    EXPECT_EQ(read_file(dir.file("LEVEL.RAW")), "old triangles\r\n");

    // The same run where no RAW file stood before: the stop must not create one either. Its screen
    // and exit status are checked above, so the result is dropped here.
    temp_dir fresh;
    write_file(fresh.file("LEVEL.MAP"), "");
    run_program(brush2tri_program, {fresh.path, "LEVEL\n"});
    EXPECT_FALSE(path_exists(fresh.file("LEVEL.RAW")));
}

TEST(brush2tri_conversion, an_existing_raw_file_is_replaced) {
    temp_dir dir;
    write_file(dir.file("LEVEL.MAP"), crlf_lines({"{", "{", plane, "}", "}"}));
    // Far longer than the 30 bytes that replace it, so a file written over without being cut short
    // would show leftover x's.
    write_file(dir.file("LEVEL.RAW"), std::string(5000, 'x'));
    run_result got = run_program(brush2tri_program, {dir.path, "LEVEL\n"});
    EXPECT_EQ(got.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("LEVEL.RAW")), crlf_lines({"Brush0", "0 0 0 64 0 0 64 64 0"}));
}

// One way for a map to end, with what the run must give for it; what names the row when a check
// fails.
struct ending_row {
    const char* what;
    std::string map, raw;
    int exit_status;
    std::string errors;
};

TEST(brush2tri_conversion, how_the_map_file_ends) {
    // Both braces are still open after the plane, so each row that uses body brings its own
    // ending.
    const std::string body = "{\r\n{\r\n" + plane + "\r\n";
    // What body alone converts to; rows that end in one more plane append its triangle.
    const std::string raw = crlf_lines({"Brush0", "0 0 0 64 0 0 64 64 0"});
    const ending_row rows[] = {
        // clang-format off
        {"CR LF after the last line", body + "}\r\n}\r\n", raw, 0, ""},
        {"LF only", "{\n{\n" + plane + "\n}\n}\n", raw, 0, ""},
        {"one Ctrl+Z after the last line end", body + "}\r\n}\r\n\x1A", raw, 0, ""},
        {"a last line without a line end is converted", body + "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) x", raw + "1 2 3 4 5 6 7 8 9\r\n", 0, ""},
        {"a last line without a line end, ended by CR and Ctrl+Z", body + "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) x\r\x1A", raw + "1 2 3 4 5 6 7 8 9\r\n", 0, ""},
        {"a last \"}\" without a line end", body + "}\r\n}", raw, 0, ""},
        {"a NUL after the last line end is an empty last line", body + "}\r\n}\r\n" + std::string(1, '\0'), raw, 0, ""},
        {"a file of one Ctrl+Z holds no line", "\x1A", "", 62, error_62},
        {"a file of one line end holds one empty line", "\r\n", "", 0, nothing_written_warning()},
        {"a \"{\" as the last line, without a line end, has no line to look at", body + "}\r\n{", raw, 62, error_62_after_a_brace},
        {"and with one", body + "}\r\n{\r\n", raw, 62, error_62_after_a_brace},
        // clang-format on
    };
    for (const ending_row& row : rows) {
        conversion_result got = convert_map(row.map);
        // Checked apart from the contents, since some rows expect a RAW file of no bytes. It is
        // there even after error 62, unlike after a MAP file of no bytes.
        EXPECT_TRUE(got.raw_exists) << row.what;
        EXPECT_EQ(visible_bytes(got.raw), visible_bytes(row.raw)) << row.what;
        EXPECT_EQ(got.run.exit_status, row.exit_status) << row.what;
        EXPECT_EQ(got.run.errors, row.errors) << row.what;
        EXPECT_EQ(got.run.screen, converting_screen) << row.what;
    }
}

TEST(brush2tri_conversion, a_read_only_raw_file_stops_with_error_minus_24) {
    temp_dir dir;
    write_file(dir.file("LEVEL.MAP"), crlf_lines({"{", "{", plane, "}", "}"}));
    write_file(dir.file("LEVEL.RAW"), "kept\r\n");
    // Read-only mode makes creating the file fail for an ordinary user; root is not held back by
    // it, so the stop expected below needs a run without root's rights.
    ASSERT_EQ(chmod(dir.file("LEVEL.RAW").c_str(), 0444), 0);
    run_result got = run_program(brush2tri_program, {dir.path, "LEVEL\n"});
    // The stop comes after both names are shown and before any triangle is written, so the old
    // contents survive.
    EXPECT_EQ(got.screen, crlf_lines({" Input MAP file: LEVEL", "Output RAW file: LEVEL.RAW"}));
    EXPECT_EQ(got.errors, error_stop(-24, "brush2tri: cannot create LEVEL.RAW: Permission denied"));
    // An exit status keeps the low eight bits of the error number: 256 - 24 = 232.
    EXPECT_EQ(got.exit_status, 232);
    EXPECT_EQ(read_file(dir.file("LEVEL.RAW")), "kept\r\n");
}

// Any bytes at all: the program ends normally or with error 62 (a "{" on the last line, or a
// final Ctrl+Z with nothing before it), never with a signal or a sanitizer's report.
TEST(brush2tri_conversion, random_bytes_never_crash_it) {
    // Pieces the converter treats specially, beside plain text and a long run of spaces. The NUL
    // is built by count, since the literal "\0" would be an empty piece.
    const std::string pieces[] = {"{",    "}",    "(",
                                  ")",    " ",    "\t",
                                  "\r\n", "\n",   "\r",
                                  "/",    "'",    "BRUSH NAME",
                                  "1 2 ", "x",    std::string(1, '\0'),
                                  "\x1A", "\xFE", std::string(300, ' ')};
    // The fixed seed gives the same 40 maps on each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int n = 0; n < 40; ++n) {
        std::string map;
        // At least 1, so the map is never empty and exit status 1 cannot be a right answer. The
        // last piece may overshoot the length: 3999 bytes and 300 spaces make 4299.
        std::size_t length = 1 + random() % 4000;
        while (map.size() < length) map += pieces[random() % std::size(pieces)];
        conversion_result got = convert_map(map);
        EXPECT_EQ(got.run.signal, 0) << visible_bytes(map);
        EXPECT_TRUE(got.run.exit_status == 0 || got.run.exit_status == 62) << visible_bytes(map);
        // Status 0 still allows warnings, as random text may well hold troubles, but no other
        // text; status 62 must come with one of its two messages.
        if (got.run.exit_status == 0)
            EXPECT_TRUE(only_warnings(got.run.errors, "LEVEL.MAP")) << got.run.errors;
        else
            EXPECT_TRUE(got.run.errors == error_62 || got.run.errors == error_62_after_a_brace)
                << got.run.errors;
    }
}

} // namespace
