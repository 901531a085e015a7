// The whole program on RAW files: every byte of the MAP file, the screen and the exit status.
#include "option_settings.hpp"
#include "plane_rule.hpp"
#include "program_run.hpp"
#include "test_files.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string header = "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"textures.wad\"\r\n";
// The entity's closing brace, the file's last bytes.
const std::string trailer = "}\r\n";
const std::string close_brush = "}\r\n";

std::string plane(std::string_view a, std::string_view b, std::string_view c) {
    return "( "s + std::string(a) + " ) ( " + std::string(b) + " ) ( " + std::string(c) +
           " ) sky1 0 0 0 1.000000 1.000000\r\n";
}

// The comment of a name line, which stands after "{" when its group has triangles.
std::string name_comment(std::string_view name) {
    return "// Brush name -- '"s + std::string(name) + "' //\r\n";
}

std::string brush(std::string_view name) {
    return "{\r\n" + name_comment(name);
}

std::string comment(std::string_view text) {
    return "// "s + std::string(text) + "\r\n";
}

std::string repeat(std::string_view text, int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out += text;
    return out;
}

// Lines of a RAW file, each ended with CR LF.
std::string crlf_lines(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (auto line : lines) out += std::string(line) + "\r\n";
    return out;
}

// The dialogue for the typed name ROOM, with ROOM.RAW on disk.
std::string dialogue_screen(options settings) {
    return std::string(" Input RAW file: ROOM\r\n") + setting_of(settings).dialogue +
           "Output MAP file: ROOM.MAP\r\n";
}

run_result convert(const temp_dir& dir, options settings) {
    return run_program(tri2brush_program,
                       {dir.path, "ROOM\n" + std::string(setting_of(settings).answers)});
}

struct conversion_case {
    const char* name;
    std::string raw; // the bytes of ROOM.RAW
    options settings;
    std::string map;    // the bytes expected in ROOM.MAP
    std::string errors; // what the program writes to standard error
    int exit_status;
};

void PrintTo(const conversion_case& c, std::ostream* out) {
    *out << c.name;
}

// The stop of a number too large for a real in line n of ROOM.RAW.
std::string error_2(int n) {
    return error_stop(2, "tri2brush: ROOM.RAW, line " + std::to_string(n) +
                             ": a number too large for a real");
}

const conversion_case conversion_cases[] = {
    // clang-format off
    {"make_even_example", crlf_lines({"Floor", "17 -33 5 0 0 0 1 -1 1"}), options::even, header + brush("Floor") + plane("16 -32 4", "0 0 0", "0 0 0") + close_brush + trailer, flat_warning(1, 2) + few_planes_warning(1, 1, "Floor"), 0},
    // Triangles before any name line stand in a brush of the empty name.
    {"make_even_rounds_first", crlf_lines({"7 -7 8 3.4 3.6 -1 2.5 -2.5 -3.5"}), options::even, header + brush("") + plane("6 -6 8", "2 4 0", "2 -2 -4") + close_brush + trailer, few_planes_warning(1, 1, ""), 0},
    {"whole_numbers_round_halfway_to_even", crlf_lines({"2.4 -2.6 2.5 3.5 -0.4 0.5 1e3 -1E2 1D2"}), options::none, header + brush("") + plane("2 -3 2", "4 0 0", "1000 -100 100") + close_brush + trailer, few_planes_warning(1, 1, ""), 0},
    // An exponent of more than a thousand digits' worth makes no number: the field is 0.
    {"keep_decimals_fractions_and_exponents", crlf_lines({"2.25 -0.5 .5 5. 0.1 1.5E-7 123456789012.0625 1E12 -1E-400", "1E15 1234567890123 0.000001 1E1001 2.5e-3 -12.75 0 0 1e100"}), options::decimals, header + brush("") + plane("2.25 -0.5 0.5", "5 0.1 1.5E-007", "123456789012.063 1.0E+012 0") + plane("1.0E+015 1.234567890123E+012 0.000001", "0 0.0025 -12.75", "0 0 1.0E+100") + close_brush + trailer, not_a_number_warning(1, 2) + few_planes_warning(1, 1, ""), 0},
    {"triangles_before_the_first_name_line", crlf_lines({"1 2 3 4 5 6 7 8 9", "Floor", "0 0 0 64 0 0 64 64 0"}), options::none, header + brush("") + plane("1 2 3", "4 5 6", "7 8 9") + close_brush + brush("Floor") + plane("0 0 0", "64 0 0", "64 64 0") + close_brush + trailer, flat_warning(1, 1) + few_planes_warning(2, 1, ""), 0},
    {"no_name_line_at_all", crlf_lines({"1 2 3 4 5 6 7 8 9", "a comment"}), options::none, header + brush("") + plane("1 2 3", "4 5 6", "7 8 9") + comment("a comment") + close_brush + trailer, flat_warning(1, 1) + few_planes_warning(1, 1, ""), 0},
    // A group without a triangle line leaves its name comment, and no brush.
    {"two_name_lines_in_a_row", crlf_lines({"Floor", "Wall", "1 2 3 4 5 6 7 8 9"}), options::none, header + name_comment("Floor") + brush("Wall") + plane("1 2 3", "4 5 6", "7 8 9") + close_brush + trailer, flat_warning(1, 3) + few_planes_warning(1, 2, "Wall"), 0},
    {"empty_name_lines", crlf_lines({"", "1 1 1 1 1 1 1 1 1", "    ", "Wall", ""}), options::none, header + brush("") + plane("1 1 1", "1 1 1", "1 1 1") + close_brush + name_comment("") + name_comment("Wall") + name_comment("") + trailer, flat_warning(1, 2) + few_planes_warning(1, 1, ""), 0},
    {"one_empty_line", "\r\n", options::none, header + name_comment("") + trailer, "", 0},
    {"comment_lines_inside_a_brush", crlf_lines({"Floor", "1 2 3 4 5 6 7 8 9", "  made  by Hand \t ", "9 8 7 6 5 4 3 2 1"}), options::none, header + brush("Floor") + plane("1 2 3", "4 5 6", "7 8 9") + comment("made  by Hand \t") + plane("9 8 7", "6 5 4", "3 2 1") + close_brush + trailer, flat_warning(2, 2) + few_planes_warning(1, 1, "Floor"), 0},
    {"names_keep_their_bytes", crlf_lines({"  lower_Case\xFE\x84 ", "\tTabbed", "x'y\"z"}), options::none, header + name_comment("lower_Case\xFE\x84") + name_comment("\tTabbed") + name_comment("x'y\"z") + trailer, "", 0},
    {"too_few_and_too_many_fields", crlf_lines({"5 6 7", "1 2 3 4 5 6 7 8 9 10 11 12"}), options::none, header + brush("") + plane("5 6 7", "0 0 0", "0 0 0") + plane("1 2 3", "4 5 6", "7 8 9") + close_brush + trailer, too_few_fields_warning(1, 1) + too_many_numbers_warning(1, 2) + flat_warning(2, 1) + few_planes_warning(1, 1, ""), 0},
    {"double_spaces_shift_the_numbers", crlf_lines({"1 2  3 4 5 6 7 8 9", "   1 2 3 4 5 6 7 8 9   "}), options::none, header + brush("") + plane("1 2 0", "3 4 5", "6 7 8") + plane("1 2 3", "4 5 6", "7 8 9") + close_brush + trailer, double_spaces_warning(1, 1) + flat_warning(1, 2) + few_planes_warning(1, 1, ""), 0},
    {"tabs_make_one_field", crlf_lines({"1\t2\t3\t4\t5\t6\t7\t8\t9"}), options::none, header + brush("") + plane("1 0 0", "0 0 0", "0 0 0") + close_brush + trailer, tab_warning(1, 1) + flat_warning(1, 1) + few_planes_warning(1, 1, ""), 0},
    {"a_name_beginning_with_a_digit_is_a_triangle", crlf_lines({"1stFloor", "Back wall"}), options::none, header + brush("") + plane("1 0 0", "0 0 0", "0 0 0") + comment("Back wall") + close_brush + trailer, too_few_fields_warning(1, 1) + flat_warning(1, 1) + few_planes_warning(1, 1, ""), 0},
    {"fields_that_are_not_numbers", crlf_lines({"1 x 2y $10 &Hello %2 - . 0x10"}), options::none, header + brush("") + plane("1 0 2", "16 14 0", "0 0 0") + close_brush + trailer, not_a_number_warning(1, 1) + few_planes_warning(1, 1, ""), 0},
    {"a_final_ctrl_z", crlf_lines({"Floor", "1 2 3 4 5 6 7 8 9"}) + "\x1A", options::none, header + brush("Floor") + plane("1 2 3", "4 5 6", "7 8 9") + close_brush + trailer, flat_warning(1, 2) + few_planes_warning(1, 1, "Floor"), 0},
    {"lf_line_ends_and_a_final_ctrl_z", "Floor\n1 2 3 4 5 6 7 8 9\n\x1A", options::none, header + brush("Floor") + plane("1 2 3", "4 5 6", "7 8 9") + close_brush + trailer, flat_warning(1, 2) + few_planes_warning(1, 1, "Floor"), 0},
    {"a_ctrl_z_line_is_a_name", "Floor\r\n\x1A\r\n", options::none, header + name_comment("Floor") + name_comment("\x1A") + trailer, "", 0},
    {"a_nul_cuts_the_line", "Fl\0oor\r\n1 2\0 3\r\n"s, options::none, header + brush("Fl") + plane("1 2 0", "0 0 0", "0 0 0") + close_brush + trailer, too_few_fields_warning(1, 2) + flat_warning(1, 2) + few_planes_warning(1, 1, "Fl") + nul_warning(2, 1), 0},
    {"cr_only_line_ends_stay_inside_one_line", "Floor\r0 0 0 64 0 0 64 64 0\r\n", options::none, header + comment("Floor\r0 0 0 64 0 0 64 64 0") + trailer, "", 0},
    // A later piece that continues a comment changes nothing a reader sees.
    {"a_line_of_300_bytes_is_read_in_two_parts", crlf_lines({repeat("a ", 150)}), options::none, header + comment(repeat("a ", 130) + "a") + comment(repeat("a ", 19).substr(0, 37)) + trailer, "", 0},
    // A last line that the file ends inside is read as if an LF followed it.
    {"a_missing_final_line_end", "Floor\r\n1 2 3 4 5 6 7 8 9", options::none, header + brush("Floor") + plane("1 2 3", "4 5 6", "7 8 9") + close_brush + trailer, flat_warning(1, 2) + few_planes_warning(1, 1, "Floor"), 0},
    {"cr_only_line_ends_and_no_lf", "Floor\r1 2 3 4 5 6 7 8 9\r", options::none, header + comment("Floor\r1 2 3 4 5 6 7 8 9") + trailer, "", 0},
    {"a_ctrl_z_followed_by_more_bytes", "Floor\r\n\x1A\x1A", options::none, header + name_comment("Floor") + name_comment("\x1A") + trailer, "", 0},
    {"a_nul_after_the_last_line", "Floor\r\n\0"s, options::none, header + name_comment("Floor") + name_comment("") + trailer, nul_warning(1, 2), 0},
    {"a_last_name_line_without_lf", crlf_lines({"1 2 3 4 5 6 7 8 9"}) + "Wall", options::none, header + brush("") + plane("1 2 3", "4 5 6", "7 8 9") + close_brush + name_comment("Wall") + trailer, flat_warning(1, 1) + few_planes_warning(1, 1, ""), 0},
    {"a_last_comment_without_lf", "Floor\nmade by hand", options::none, header + name_comment("Floor") + comment("made by hand") + trailer, "", 0},
    {"a_last_triangle_without_lf_and_with_a_ctrl_z", "Floor\n1.5 2 3 4 5 6 7 8 9.5\x1A", options::decimals, header + brush("Floor") + plane("1.5 2 3", "4 5 6", "7 8 9.5") + close_brush + trailer, few_planes_warning(1, 1, "Floor"), 0},
    {"a_last_line_with_a_cr_and_a_ctrl_z", "Floor\r\n64 0 0\r\x1A", options::even, header + brush("Floor") + plane("64 0 0", "0 0 0", "0 0 0") + close_brush + trailer, too_few_fields_warning(1, 2) + flat_warning(1, 2) + few_planes_warning(1, 1, "Floor"), 0},
    {"a_last_line_cut_at_a_nul", "Floor\r\n1 2 3\0 junk"s, options::none, header + brush("Floor") + plane("1 2 3", "0 0 0", "0 0 0") + close_brush + trailer, too_few_fields_warning(1, 2) + flat_warning(1, 2) + few_planes_warning(1, 1, "Floor") + nul_warning(1, 2), 0},
    {"a_last_line_of_300_bytes", "Floor\r\n" + repeat("a ", 150), options::none, header + name_comment("Floor") + comment(repeat("a ", 130) + "a") + comment(repeat("a ", 19).substr(0, 37)) + trailer, "", 0},
    {"a_last_line_of_261_bytes", "Floor\r\n" + repeat("b ", 130) + "b", options::none, header + name_comment("Floor") + comment(repeat("b ", 130) + "b") + trailer, "", 0},
    // Errors: what was written before the stop stays in the file, a brush that waits for its
    // first plane as it stands.
    {"only_a_ctrl_z", "\x1A", options::none, header, error_stop(62, "tri2brush: ROOM.RAW: read past its end"), 62},
    {"an_overflowing_coordinate", crlf_lines({"Floor", "1 2 1E999 4 5 6 7 8 9"}), options::none, header + brush("Floor") + "( 1 2 ", error_2(2), 2},
    {"an_overflow_in_the_second_corner", crlf_lines({"Floor", "1 2 3 4 2E308 6 7 8 9"}), options::decimals, header + brush("Floor") + "( 1 2 3 ) ( 4 ", error_2(2), 2},
    {"an_overflow_in_the_first_field", crlf_lines({"1E1000", "Wall"}), options::even, header + brush("") + "( ", error_2(1), 2},
    // The line of the file: a line of 300 bytes comes in two pieces and counts once.
    {"an_overflow_after_a_long_line", crlf_lines({"Floor", repeat("a ", 150), "", "1 2 3 4 5 6 7 8 9", "2E400"}), options::none, header + name_comment("Floor") + comment(repeat("a ", 130) + "a") + comment(repeat("a ", 19).substr(0, 37)) + brush("") + plane("1 2 3", "4 5 6", "7 8 9") + "( ", error_2(5), 2},
    {"an_overflow_on_a_last_line_without_lf", "Floor\n1 2\n\n1 1E999", options::none, header + brush("Floor") + plane("1 2 0", "0 0 0", "0 0 0") + close_brush + brush("") + "( 1 ", error_2(4), 2},
    // clang-format on
};

class conversion : public testing::TestWithParam<conversion_case> {};

TEST_P(conversion, writes_every_byte) {
    const conversion_case& c = GetParam();
    temp_dir dir;
    write_file(dir.file("ROOM.RAW"), c.raw);
    run_result result = convert(dir, c.settings);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.screen, dialogue_screen(c.settings) + "Converting...\r\n");
    EXPECT_EQ(result.errors, c.errors);
    ASSERT_TRUE(path_exists(dir.file("ROOM.MAP")));
    EXPECT_EQ(visible_bytes(read_file(dir.file("ROOM.MAP"))), visible_bytes(c.map));
    EXPECT_EQ(read_file(dir.file("ROOM.RAW")), c.raw);
}

INSTANTIATE_TEST_SUITE_P(tri2brush, conversion, testing::ValuesIn(conversion_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A coordinate too large for a real after lines that fill the channel's buffer: the line is
// cut after the coordinates before it wherever it lies, before, across or after the buffer's
// 2048-byte boundary, after lines of whole numbers and after lines of decimals.
TEST(an_overflowing_coordinate, cuts_its_line_wherever_it_lies_in_the_buffer) {
    for (std::string_view line : {"2 -2 4 4 5 6 7 8 9", "1.5 -2.5 3.5 4 5 6 7 8 9"}) {
        for (int count = 25; count < 45; ++count) {
            std::string raw, map = header + brush(""); // no name line: a brush of the empty name
            for (int i = 0; i < count; ++i) {
                raw += std::string(line) + "\r\n";
                map += plane("2 -2 4", "4 5 6", "7 8 9");
            }
            raw += "1.5 2.5 1E999 4 5 6 7 8 9\r\n";
            temp_dir dir;
            write_file(dir.file("ROOM.RAW"), raw);
            run_result result = convert(dir, options::none);
            EXPECT_EQ(result.exit_status, 2) << line << ", " << count;
            EXPECT_EQ(result.errors, error_2(count + 1));
            EXPECT_EQ(visible_bytes(read_file(dir.file("ROOM.MAP"))), visible_bytes(map + "( 2 2 "))
                << line << ", " << count;
        }
    }
}

// A number too large for a real among fields that the fast ways of writing a plane line take,
// at each of the nine places, after and before whole numbers, decimals and both, under each
// setting of the options: the line is cut right after the coordinates before it, as the rule
// writes them, and nothing of a line turned away is left behind.
TEST(an_overflowing_coordinate, cuts_its_line_after_fields_of_every_shape) {
    const std::vector<std::vector<std::string>> shapes = {
        // clang-format off
        {"7", "-12", "0", "4096", "-1", "3", "8", "-9", "5"},
        {"1.5", "-2.5", "2943.244298", "-0.5", "7.25", "99999999999.5", "-8.5000001", "0.75", "3.5"},
        {"7", "-2.5", "12", "0.5", "-3", "5.5", "1", "-7.75", "2"},
        // clang-format on
    };
    for (options settings : {options::none, options::even, options::decimals}) {
        bool even = settings == options::even, keep = settings == options::decimals;
        for (const std::vector<std::string>& fields : shapes) {
            for (std::size_t place = 0; place < 9; ++place) {
                std::string line, cut = "( ";
                for (std::size_t k = 0; k < 9; ++k) {
                    line += (k ? " " : "") + (k == place ? "1E999" : fields[k]);
                    if (k >= place) continue;
                    cut += coordinate_text_by_rule(fields[k], even, keep);
                    cut += k == 2 || k == 5 ? " ) ( " : " ";
                }
                temp_dir dir;
                write_file(dir.file("ROOM.RAW"), crlf_lines({line, "Wall"}));
                run_result result = convert(dir, settings);
                EXPECT_EQ(result.exit_status, 2) << line;
                EXPECT_EQ(result.errors, error_2(1)) << line;
                EXPECT_EQ(visible_bytes(read_file(dir.file("ROOM.MAP"))),
                          visible_bytes(header + brush("") + cut))
                    << line << ", "
                    << (even   ? "even"
                        : keep ? "keep"
                               : "N,N");
            }
        }
    }
}

TEST(worked_example, both_options_n_gives_the_file_byte_for_byte) {
    temp_dir dir;
    std::filesystem::copy_file(std::string(examples_dir) + "/ROOM.RAW", dir.file("ROOM.RAW"));
    run_result result = convert(dir, options::none);
    EXPECT_EQ(result.exit_status, 0);
    // Its two brushes of one and two planes are no solids.
    EXPECT_EQ(result.errors, few_planes_warning(2, 1, "Floor"));
    EXPECT_EQ(result.screen, dialogue_screen(options::none) + "Converting...\r\n");
    std::string expected = read_file(std::string(fixture_dir) + "/tri2brush/ROOM_NN.MAP");
    EXPECT_EQ(visible_bytes(read_file(dir.file("ROOM.MAP"))), visible_bytes(expected));
    EXPECT_TRUE(expected.ends_with("}\r\n}\r\n"));
    // The helpers of the table above build the same bytes.
    EXPECT_EQ(expected, header + brush("Floor") + plane("0 0 0", "64 0 0", "64 64 0") +
                            plane("-16 8 0", "48 8 0", "48 72 0") + comment("made by hand") +
                            close_brush + brush("Wall") + plane("0 64 0", "64 64 0", "64 64 32") +
                            close_brush + trailer);
}

TEST(empty_input, creates_no_output) {
    temp_dir dir;
    write_file(dir.file("ROOM.RAW"), "");
    run_result result = convert(dir, options::none);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.errors, "tri2brush: ROOM.RAW: the file is empty\n");
    EXPECT_EQ(result.screen, dialogue_screen(options::none) + "\u25A0 This file is empty!\r\n");
    EXPECT_FALSE(path_exists(dir.file("ROOM.MAP")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(empty_input, leaves_an_existing_output_untouched) {
    temp_dir dir;
    write_file(dir.file("ROOM.RAW"), "");
    write_file(dir.file("ROOM.MAP"), "an older map\r\n");
    run_result result = convert(dir, options::even);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.screen, dialogue_screen(options::even) + "\u25A0 This file is empty!\r\n");
    EXPECT_EQ(read_file(dir.file("ROOM.MAP")), "an older map\r\n");
}

TEST(existing_output, is_replaced_without_a_question) {
    temp_dir dir;
    write_file(dir.file("ROOM.RAW"), crlf_lines({"Wall"}));
    write_file(dir.file("ROOM.MAP"), std::string(10000, 'x'));
    run_result result = convert(dir, options::none);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.screen, dialogue_screen(options::none) + "Converting...\r\n");
    EXPECT_EQ(visible_bytes(read_file(dir.file("ROOM.MAP"))),
              visible_bytes(header + name_comment("Wall") + trailer));
}

TEST(existing_output, read_only_stops_with_error_minus_24) {
    temp_dir dir;
    write_file(dir.file("ROOM.RAW"), crlf_lines({"Wall"}));
    write_file(dir.file("ROOM.MAP"), "kept\r\n");
    chmod(dir.file("ROOM.MAP").c_str(), 0444);
    run_result result = convert(dir, options::none);
    EXPECT_EQ(result.exit_status, 232);
    EXPECT_EQ(result.errors,
              error_stop(-24, "tri2brush: cannot create ROOM.MAP: Permission denied"));
    // The stop comes before the header and before "Converting...".
    EXPECT_EQ(result.screen, dialogue_screen(options::none));
    EXPECT_EQ(read_file(dir.file("ROOM.MAP")), "kept\r\n");
}

TEST(output_folder, a_folder_of_the_output_name_stops_with_error_minus_24) {
    temp_dir dir;
    write_file(dir.file("ROOM.RAW"), crlf_lines({"Wall"}));
    std::filesystem::create_directory(dir.file("ROOM.MAP"));
    run_result result = convert(dir, options::none);
    EXPECT_EQ(result.exit_status, 232);
    EXPECT_EQ(result.errors, error_stop(-24, "tri2brush: cannot create ROOM.MAP: Is a directory"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("ROOM.MAP")));
}

TEST(full_disk, a_file_size_limit_stops_the_program_with_the_output_written_so_far) {
    temp_dir dir;
    std::string raw = crlf_lines({"Floor"});
    for (int k = 0; k < 2000; ++k) raw += crlf_lines({"1 2 3 4 5 6 7 8 9"});
    write_file(dir.file("ROOM.RAW"), raw);
    run_options options_run{dir.path, "ROOM\nN\nN\n"};
    options_run.file_size_limit = 4096;
    run_result result = run_program(tri2brush_program, options_run);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 228);
    // The third block finds the file at its limit: nothing more can be written.
    EXPECT_EQ(result.errors, error_stop(-28, "tri2brush: writing ROOM.MAP: File too large"));
    EXPECT_EQ(result.screen, dialogue_screen(options::none) + "Converting...\r\n");
    std::string written = read_file(dir.file("ROOM.MAP"));
    EXPECT_EQ(written.size(), 4096u);
    std::string full = header + brush("Floor");
    for (int k = 0; k < 2000; ++k) full += plane("1 2 3", "4 5 6", "7 8 9");
    EXPECT_EQ(written, full.substr(0, 4096));
}

} // namespace
