// The command line of both programs: arguments answer the questions in order before standard
// input does, --help and --version tell about the program, and anything else that looks like an
// option is a usage error that touches no file.
#include "program_run.hpp"
#include "test_files.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// What stands in the folder of every run: a RAW and a MAP file to convert, and a RAW file whose
// name begins with "-" and one whose name has a letter of code page 437.
const char room_raw[] = "Floor\r\n7 2.25 -7 8 3.4 3.6 -1 2.5 0\r\n";
const char level_map[] = "{\r\n\"classname\" \"worldspawn\"\r\n{\r\n"
                         "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) sky1 0 0 0 1 1\r\n}\r\n}\r\n";
const std::set<std::string> given_files = {"room.raw", "level.map", "-dash.raw", "r\u00E4um.raw"};

void make_given_files(const temp_dir& dir) {
    for (const std::string& name : given_files)
        write_file(dir.file(name), name == "level.map" ? level_map : room_raw);
}

// The files the run made: everything in the folder but the given files.
std::set<std::string> made_files(const temp_dir& dir) {
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        std::string name = entry.path().filename().string();
        if (!given_files.count(name)) made.insert(name);
    }
    return made;
}

run_result run_in(const temp_dir& dir, const char* program, std::vector<std::string> arguments,
                  const std::string& input) {
    run_options options{dir.path, input};
    options.arguments = std::move(arguments);
    return run_program(program, options);
}

const std::string n_n = "Make even? n\r\nKeep decimal points? n\r\n";
const std::string converting = "Output MAP file: ROOM.MAP\r\nConverting...\r\n";

struct argument_case {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    std::string input;  // standard input
    std::string screen; // standard output
    std::string errors; // standard error
    int status;
    std::set<std::string> made;
    // The same run with every answer on standard input and no argument: its screen, status and
    // files must be those of this run. Empty where there is no such run.
    std::string piped;
};

void PrintTo(const argument_case& c, std::ostream* out) {
    *out << c.name;
}

std::string usage_error(const std::string& program, const std::string& what) {
    return program + ": " + what + "\nTry '" + program + " --help'.\n";
}

// What --version prints, as GNU programs print it.
std::string version_text(const std::string& program) {
    return program + " (tri2brush-tools) " PROGRAM_VERSION "\n"
                     "Copyright (C) 2026 The tri2brush tools authors\n"
                     "License MIT: <https://opensource.org/licenses/MIT>.\n"
                     "This is free software: you are free to change and redistribute it.\n"
                     "There is NO WARRANTY, to the extent permitted by law.\n";
}

const std::string long_answer = "room" + std::string(251, ' ') + ",y";

// What a complete run of tri2brush on room.raw, or another file of the same lines, writes on
// standard error: its one triangle, in the brush Floor, is no solid.
std::string one_triangle(const std::string& file = "room.raw") {
    return few_planes_warning(1, 1, "Floor", file);
}

const argument_case argument_cases[] = {
    // clang-format off
    {"a_complete_run_by_arguments", tri2brush_program, {"room", "n", "n"}, "", " Input RAW file: room\r\n" + n_n + converting, one_triangle(), 0, {"room.map"}, "room\nn\nn\n"},
    {"a_yes_leaves_the_last_question_unasked", tri2brush_program, {"room", "y"}, "", " Input RAW file: room\r\nMake even? y\r\n" + converting, one_triangle(), 0, {"room.map"}, "room\ny\n"},
    // The text after the comma answers at once and is not shown, as for a typed line.
    {"a_comma_splits_an_argument", tri2brush_program, {"room,y"}, "", " Input RAW file: room,y\r\nMake even? " + converting, one_triangle(), 0, {"room.map"}, "room,y\n"},
    {"the_questions_left_are_read_from_standard_input", tri2brush_program, {"room"}, "n\ny\n", " Input RAW file: room\r\nMake even? n\r\nKeep decimal points? y\r\n" + converting, one_triangle(), 0, {"room.map"}, "room\nn\ny\n"},
    {"the_end_of_standard_input_answers_the_rest_empty", tri2brush_program, {"room"}, "", " Input RAW file: room\r\nMake even? \r\nKeep decimal points? \r\n" + converting, one_triangle(), 0, {"room.map"}, "room\n"},
    {"text_after_a_comma_comes_before_standard_input", tri2brush_program, {"room,n"}, "y\n", " Input RAW file: room,n\r\nMake even? Keep decimal points? y\r\n" + converting, one_triangle(), 0, {"room.map"}, "room,n\ny\n"},
    // An answer no question could take is refused before anything is done: a script giving two
    // names must not see a success after the first was converted.
    {"an_answer_beyond_the_last_question", tri2brush_program, {"room", "y", "n", "more"}, "", "", usage_error("tri2brush", "no question is left for the answer 'more'"), 2, {}, ""},
    {"an_answer_beyond_the_last_question_after_commas", tri2brush_program, {"room,n,n,x"}, "", "", usage_error("tri2brush", "no question is left for the answer 'x'"), 2, {}, ""},
    {"brush2tri_with_two_names", brush2tri_program, {"level", "room"}, "", "", usage_error("brush2tri", "no question is left for the answer 'room'"), 2, {}, ""},
    // The third answer is never asked for after a yes, yet three answers are what a script
    // always gives.
    {"an_answer_left_over_after_a_yes_is_no_error", tri2brush_program, {"room", "y", "n"}, "", " Input RAW file: room\r\nMake even? y\r\n" + converting, one_triangle(), 0, {"room.map"}, "room\ny\nn\n"},
    {"brush2tri_converts_by_its_one_argument", brush2tri_program, {"level"}, "", " Input MAP file: level\r\nOutput RAW file: LEVEL.RAW\r\nConverting...\r\n", "", 0, {"level.raw"}, "level\n"},
    // An unset variable in a script gives an empty name, which must not end as a success.
    {"an_empty_first_argument_is_a_usage_error", tri2brush_program, {""}, "room\nn\nn\n", "", usage_error("tri2brush", "the file name is empty"), 2, {}, ""},
    {"after_a_double_dash_a_name_may_begin_with_a_dash", tri2brush_program, {"--", "-dash", "n", "n"}, "", " Input RAW file: -dash\r\n" + n_n + "Output MAP file: -DASH.MAP\r\nConverting...\r\n", one_triangle("-dash.raw"), 0, {"-dash.map"}, "-dash\nn\nn\n"},
    {"a_double_dash_alone_leaves_every_answer_to_standard_input", tri2brush_program, {"--"}, "room\nn\nn\n", " Input RAW file: room\r\n" + n_n + converting, one_triangle(), 0, {"room.map"}, "room\nn\nn\n"},
    {"a_double_dash_may_stand_among_the_answers", tri2brush_program, {"room", "--", "-y", "-n"}, "", " Input RAW file: room\r\nMake even? -y\r\nKeep decimal points? -n\r\n" + converting, one_triangle(), 0, {"room.map"}, "room\n-y\n-n\n"},
    // Made as a piped line is: UTF-8 becomes code page 437, which the name's case then ignores.
    {"utf8_in_an_argument_finds_a_name_of_code_page_437", tri2brush_program, {"R\u00C4UM", "n", "n"}, "", " Input RAW file: R\u00C4UM\r\n" + n_n + "Output MAP file: R\u00C4UM.MAP\r\nConverting...\r\n", one_triangle("r\u00E4um.raw"), 0, {"r\u00E4um.map"}, "R\u00C4UM\nn\nn\n"},
    {"a_carriage_return_at_the_end_is_dropped_as_before_a_piped_line_feed", tri2brush_program, {"room\r", "n\r", "n"}, "", " Input RAW file: room\r\n" + n_n + converting, one_triangle(), 0, {"room.map"}, "room\r\nn\r\nn\n"},
    // The cut at 255 bytes drops the comma and the y behind it: the question is asked.
    // Cut to 255 bytes, it would name another file than the one given.
    {"an_argument_longer_than_255_bytes_is_a_usage_error", tri2brush_program, {long_answer}, "n\nn\n", "", usage_error("tri2brush", "the answer 'room" + std::string(60, ' ') + "...' has 257 characters; an answer has at most 255"), 2, {}, ""},
    {"an_unknown_option", tri2brush_program, {"--bogus"}, "room\nn\nn\n", "", usage_error("tri2brush", "unknown option '--bogus'"), 2, {}, ""},
    {"a_lone_dash_is_an_unknown_option", tri2brush_program, {"-"}, "room\nn\nn\n", "", usage_error("tri2brush", "unknown option '-'"), 2, {}, ""},
    {"an_option_after_an_answer_is_still_an_option", tri2brush_program, {"room", "-n", "n"}, "", "", usage_error("tri2brush", "unknown option '-n'"), 2, {}, ""},
    {"brush2tri_names_itself_in_a_usage_error", brush2tri_program, {"-x", "level"}, "", "", usage_error("brush2tri", "unknown option '-x'"), 2, {}, ""},
    // An answer never holds a line feed: taking the line up to it could convert another file.
    {"a_line_feed_in_an_argument", tri2brush_program, {"room", "room\nn"}, "", "", usage_error("tri2brush", "the answer 'room\u25D9n' holds a line break"), 2, {}, ""},
    {"version", tri2brush_program, {"--version"}, "room\nn\nn\n", version_text("tri2brush"), "", 0, {}, ""},
    {"brush2tri_version", brush2tri_program, {"--version"}, "", version_text("brush2tri"), "", 0, {}, ""},
    // The first option decides.
    {"the_version_before_the_help", tri2brush_program, {"room", "--version", "--help"}, "", version_text("tri2brush"), "", 0, {}, ""},
    {"an_unknown_option_before_the_version", tri2brush_program, {"-v", "--version"}, "", "", usage_error("tri2brush", "unknown option '-v'"), 2, {}, ""},
    // clang-format on
};

class arguments : public testing::TestWithParam<argument_case> {};

TEST_P(arguments, give_the_screen_the_files_and_the_status) {
    const argument_case& c = GetParam();
    temp_dir dir;
    make_given_files(dir);
    run_result run = run_in(dir, c.program, c.arguments, c.input);
    EXPECT_EQ(visible_bytes(run.screen), visible_bytes(c.screen));
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(made_files(dir), c.made);
    for (const std::string& name : given_files)
        EXPECT_EQ(read_file(dir.file(name)), name == "level.map" ? level_map : room_raw) << name;
    if (c.piped.empty()) return;

    temp_dir piped_dir;
    make_given_files(piped_dir);
    run_result piped = run_in(piped_dir, c.program, {}, c.piped);
    EXPECT_EQ(visible_bytes(run.screen), visible_bytes(piped.screen));
    EXPECT_EQ(run.errors, piped.errors);
    EXPECT_EQ(run.exit_status, piped.exit_status);
    ASSERT_EQ(made_files(dir), made_files(piped_dir));
    for (const std::string& name : made_files(dir))
        EXPECT_EQ(read_file(dir.file(name)), read_file(piped_dir.file(name))) << name;
}

INSTANTIATE_TEST_SUITE_P(both_programs, arguments, testing::ValuesIn(argument_cases),
                         [](const testing::TestParamInfo<argument_case>& info) {
                             return std::string(info.param.name);
                         });

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The command of an example line: "  COMMAND   what it does".
std::string example_command(const std::string& line) {
    std::size_t gap = line.find("   ", 2);
    return line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2);
}

struct help_case {
    const char* program;
    const char* name;
    std::vector<std::string> prompts;
    const char* made; // the file each example makes
};

const help_case help_cases[] = {
    // clang-format off
    {tri2brush_program, "tri2brush", {" Input RAW file:", "Make even?", "Keep decimal points?"}, "room.map"},
    {brush2tri_program, "brush2tri", {" Input MAP file:"}, "level.raw"},
    // clang-format on
};

// The help is a short text for a terminal, names the questions, ends with the manual page, and
// its examples do what they say: each one, run by the shell where the program is in PATH,
// converts the file.
TEST(help, tells_the_questions_and_gives_examples_that_work) {
    for (const help_case& c : help_cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        make_given_files(dir);
        run_result run = run_in(dir, c.program, {"--help"}, "room\nn\nn\n");
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(made_files(dir), std::set<std::string>{});
        std::string text = run.screen;
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_EQ(text.rfind("Usage: "s + c.name, 0), 0u) << text;
        std::vector<std::string> lines = lines_of(text);
        EXPECT_LE(lines.size(), 30u) << text;
        for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
        for (const std::string& prompt : c.prompts)
            EXPECT_NE(text.find(prompt), std::string::npos) << prompt;
        // It ends with the manual page and where to report bugs, the build's setting.
        EXPECT_EQ(text, read_file(std::string(fixture_dir) + "/help/" + c.name + ".txt") +
                            "Report bugs to: " PROGRAM_BUG_REPORTS "\n");
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE(lines[lines.size() - 2].find("man "s + c.name), std::string::npos) << text;
        EXPECT_NE(text.find("--help"), std::string::npos);
        EXPECT_NE(text.find("--version"), std::string::npos);

        std::vector<std::string> examples;
        bool in_examples = false;
        for (const std::string& line : lines) {
            if (line == "Examples:")
                in_examples = true;
            else if (line.empty())
                in_examples = false;
            else if (in_examples)
                examples.push_back(example_command(line));
        }
        bool with_arguments = false, with_pipe = false;
        for (const std::string& example : examples) {
            SCOPED_TRACE(example);
            with_arguments |= example.rfind(c.name + " "s, 0) == 0;
            with_pipe |= example.find("| "s + c.name) != std::string::npos;
            temp_dir folder;
            make_given_files(folder);
            std::string program_folder = fs::path(c.program).parent_path().string();
            run_result ran = run_in(folder, "/bin/sh",
                                    {"-c", "PATH='" + program_folder + "':$PATH; " + example}, "");
            EXPECT_EQ(ran.exit_status, 0) << ran.screen << ran.errors;
            EXPECT_EQ(made_files(folder), std::set<std::string>{c.made}) << ran.screen;
            EXPECT_NE(ran.screen.find("Converting...\r\n"), std::string::npos) << ran.screen;
        }
        EXPECT_TRUE(with_arguments) << text;
        EXPECT_TRUE(with_pipe) << text;
    }
}

// Wherever --help stands before "--" and before any other option, the help is all there is.
TEST(help, is_the_same_wherever_it_stands_before_other_options) {
    temp_dir dir;
    make_given_files(dir);
    run_result alone = run_in(dir, tri2brush_program, {"--help"}, "");
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"room", "--help"},
                                               {"room", "n", "--help", "--bogus"},
                                               {"--help", "--", "--version"}}) {
        run_result run = run_in(dir, tri2brush_program, arguments, "");
        EXPECT_EQ(run.screen, alone.screen) << arguments.size();
        EXPECT_EQ(run.exit_status, 0);
    }
    EXPECT_EQ(made_files(dir), std::set<std::string>{});
}

// A help that cannot be written is not a success: a script must not take it for one.
TEST(help, that_cannot_be_written_ends_with_status_1) {
    if (!path_exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* option : {"--help", "--version"}) {
        temp_dir dir;
        run_result run = run_in(
            dir, "/bin/sh", {"-c", "'"s + tri2brush_program + "' " + option + " >/dev/full"}, "");
        EXPECT_EQ(run.exit_status, 1) << option;
        EXPECT_EQ(run.errors, "tri2brush: write error: No space left on device\n") << option;
    }
}

} // namespace
