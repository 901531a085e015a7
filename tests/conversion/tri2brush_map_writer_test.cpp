#include "channels.hpp"
#include "channels_internal.hpp"
#include "map_writer.hpp"
#include "option_settings.hpp"
#include "plane_writing.hpp"
#include "program_state.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

struct plane_row {
    std::string line;
    options settings;
    std::string expected; // without the CR LF
};

TEST(write_plane, three_corners_then_the_texture_text) {
    const plane_row rows[] = {
        // clang-format off
        {"0 0 0 64 0 0 64 64 0", options::none, "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1.000000 1.000000"},
        {"-16 8 0 48 8 0 48 72 0", options::none, "( -16 8 0 ) ( 48 8 0 ) ( 48 72 0 ) sky1 0 0 0 1.000000 1.000000"},
        {"17 -33 5 0 0 0 1 -1 1", options::even, "( 16 -32 4 ) ( 0 0 0 ) ( 0 0 0 ) sky1 0 0 0 1.000000 1.000000"},
        {"7 -7 8 3.4 3.6 -1 2.5 -2.5 0", options::even, "( 6 -6 8 ) ( 2 4 0 ) ( 2 -2 0 ) sky1 0 0 0 1.000000 1.000000"},
        {"2.4 -2.6 2.5 3.5 -0.4 0.5 1e3 -1E2 1D2", options::none, "( 2 -3 2 ) ( 4 0 0 ) ( 1000 -100 100 ) sky1 0 0 0 1.000000 1.000000"},
        {"2.25 -0.5 .5 5. 0.1 1.5E-7 123456789012.0625 1E12 -1E-400", options::decimals, "( 2.25 -0.5 0.5 ) ( 5 0.1 1.5E-007 ) ( 123456789012.063 1.0E+012 0 ) " "sky1 0 0 0 1.000000 1.000000"},
        {"0.000001 0.0000099999 1E15 1234567890123 -12.75 $FF &X101 %11 &H1F", options::decimals, "( 0.000001 0.0000099999 1.0E+015 ) ( 1.234567890123E+012 -12.75 255 ) ( 5 3 31 ) " "sky1 0 0 0 1.000000 1.000000"},
        {"1E15 999999999999.4 -1E300 0 0 0 0 0 0", options::none, "( 1.0E+015 999999999999 -1.0E+300 ) ( 0 0 0 ) ( 0 0 0 ) sky1 0 0 0 1.000000 1.000000"},
        {"5 6 7", options::none, "( 5 6 7 ) ( 0 0 0 ) ( 0 0 0 ) sky1 0 0 0 1.000000 1.000000"},
        {"1 2  3 4 5 6 7 8 9", options::none, "( 1 2 0 ) ( 3 4 5 ) ( 6 7 8 ) sky1 0 0 0 1.000000 1.000000"},
        {"1\t2\t3\t4\t5\t6\t7\t8\t9", options::none, "( 1 0 0 ) ( 0 0 0 ) ( 0 0 0 ) sky1 0 0 0 1.000000 1.000000"},
        {"1stFloor", options::none, "( 1 0 0 ) ( 0 0 0 ) ( 0 0 0 ) sky1 0 0 0 1.000000 1.000000"},
        {"1 1 1 1 1 1 1 1 1", options::none, "( 1 1 1 ) ( 1 1 1 ) ( 1 1 1 ) sky1 0 0 0 1.000000 1.000000"},
        // clang-format on
    };
    for (const auto& row : rows) {
        use_options(row.settings);
        EXPECT_EQ(visible_bytes(plane_written(row.line)), visible_bytes(row.expected + "\r\n"))
            << "line '" << row.line << "'";
    }
}

TEST(map_writer, brushes_open_and_close_around_their_lines) {
    temp_dir dir;
    reset_program_state();
    open_output(2, dir.file("OUT.MAP"));
    write_header();
    write_plane_as_converted("9 9 9");
    start_brush("Floor");
    write_comment("made  by\thand");
    start_brush("");
    start_brush("Wall");
    write_plane_as_converted("1");
    write_trailer();
    close_all();
    // A plane before any name line opens a brush of the empty name; a group without a plane
    // leaves its name comment and comments, and no brush.
    std::string expected = "{\r\n"
                           "\"classname\" \"worldspawn\"\r\n"
                           "\"wad\" \"textures.wad\"\r\n"
                           "{\r\n"
                           "// Brush name -- '' //\r\n"
                           "( 9 9 9 ) ( 0 0 0 ) ( 0 0 0 ) sky1 0 0 0 1.000000 1.000000\r\n"
                           "}\r\n"
                           "// Brush name -- 'Floor' //\r\n"
                           "// made  by\thand\r\n"
                           "// Brush name -- '' //\r\n"
                           "{\r\n"
                           "// Brush name -- 'Wall' //\r\n"
                           "( 1 0 0 ) ( 0 0 0 ) ( 0 0 0 ) sky1 0 0 0 1.000000 1.000000\r\n"
                           "}\r\n"
                           "}\r\n";
    EXPECT_EQ(visible_bytes(read_file(dir.file("OUT.MAP"))), visible_bytes(expected));
    EXPECT_FALSE(map_writer_state.brush_open); // the trailer closed it
    EXPECT_FALSE(map_writer_state.brush_waiting);
}

} // namespace
