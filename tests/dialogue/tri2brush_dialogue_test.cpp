// The dialogue of the whole program: typed answers and the files on disk decide the names, the
// options and the refusals; the screen shows it all.
#include "cp437.hpp"
#include "option_settings.hpp"
#include "program_run.hpp"
#include "test_files.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The name line that names a file: its name behind "file:", so that a name beginning with a dot
// is no number.
std::string name_line(const std::string& file_name) {
    return "file:" + fs::path(file_name).filename().string();
}

// Every input file holds its own name as a name line and one triangle that shows the options.
std::string raw_of(const std::string& file_name) {
    return name_line(file_name) + "\r\n7 2.25 -7 8 3.4 3.6 -1 2.5 0\r\n";
}

std::string map_of(const std::string& source, options settings) {
    const char* corners = "";
    switch (settings) {
    case options::none: corners = "( 7 2 -7 ) ( 8 3 4 ) ( -1 2 0 )"; break;
    case options::even: corners = "( 6 2 -6 ) ( 8 2 4 ) ( 0 2 0 )"; break;
    case options::decimals: corners = "( 7 2.25 -7 ) ( 8 3.4 3.6 ) ( -1 2.5 0 )"; break;
    }
    return "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"textures.wad\"\r\n{\r\n// Brush name -- '"s +
           name_line(source) + "' //\r\n" + corners + " sky1 0 0 0 1.000000 1.000000\r\n}\r\n}\r\n";
}

// What stands on disk, entries separated by spaces: "NAME" a RAW file, "NAME/" a folder,
// "NAME@TARGET" a symbolic link, "NAME=OTHER" a second hard link to the file OTHER.
using disk = std::string;

std::vector<std::string> entries_of(const disk& entries) {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start < entries.size()) {
        std::size_t space = entries.find(' ', start);
        if (space == std::string::npos) space = entries.size();
        list.push_back(entries.substr(start, space - start));
        start = space + 1;
    }
    return list;
}

struct refusal_case {
    const char* name;
    disk entries;
    std::string typed;
    std::string screen;
    int exit_status;    // 0 for the user's quit, 1 for a refusal
    std::string errors; // a refusal names its file and the reason
};

const std::string no_file_name = "tri2brush: no file name given\nTry 'tri2brush --help'.\n";

const refusal_case refusal_cases[] = {
    // At a terminal an empty answer quits; from a pipe nobody chose to (an unset variable in a
    // script, a file of answers that ended): a usage error.
    // clang-format off
    {"the_end_of_the_input_gives_no_file_name", "ROOM.RAW", "", " Input RAW file: \r\n", 2, no_file_name},
    {"spaces_only_give_no_file_name", "ROOM.RAW", "   \n", " Input RAW file: \r\n", 2, no_file_name},
    {"an_empty_line_gives_no_file_name", "ROOM.RAW", "\nY\n", " Input RAW file: \r\n", 2, no_file_name},
    {"no_input_file", "ROOM.RAW", "hall\nn\nn\n", " Input RAW file: hall\r\n\u25A0 No input file.\r\n", 1, "tri2brush: hall: no such file\n"},
    {"a_folder_is_no_input_file", "ROOM.RAW/", "room\n", " Input RAW file: room\r\n\u25A0 No input file.\r\n", 1, "tri2brush: room: no such file\n"},
    {"a_map_input_would_be_its_own_output", "ROOM.MAP", "room.map\nn\nn\n", " Input RAW file: room.map\r\n\u25A0 Filenames must differ.\r\n", 1, "tri2brush: ROOM.MAP: the input and the output are one file\n"},
    {"a_map_input_in_a_folder_with_a_dot", "OLD.1/ ROOM.RAW OLD.1/ROOM.MAP", "old.1/room.map\n", " Input RAW file: old.1/room.map\r\n\u25A0 Filenames must differ.\r\n", 1, "tri2brush: OLD.1/ROOM.MAP: the input and the output are one file\n"},
    {"one_file_by_two_names_through_a_symbolic_link", "ROOM.RAW ROOM.MAP@ROOM.RAW", "ROOM\nn\nn\n", " Input RAW file: ROOM\r\n\u25A0 Filenames must differ.\r\n", 1, "tri2brush: ROOM.RAW: the input and the output are one file\n"},
    {"one_file_by_two_names_through_a_hard_link", "ROOM.RAW ROOM.MAP=ROOM.RAW", "room.raw\n", " Input RAW file: room.raw\r\n\u25A0 Filenames must differ.\r\n", 1, "tri2brush: ROOM.RAW: the input and the output are one file\n"},
    {"a_link_to_the_input_in_another_case", "room.raw room.map@room.raw", "ROOM\n", " Input RAW file: ROOM\r\n\u25A0 Filenames must differ.\r\n", 1, "tri2brush: room.raw: the input and the output are one file\n"},
    // clang-format on
};

void PrintTo(const refusal_case& c, std::ostream* out) {
    *out << c.name;
}

struct run_case {
    const char* name;
    disk entries;
    std::string typed;
    std::string questions; // the screen between the file name's line and the output name's line
    std::string shown;     // the output name on the screen
    std::string source;    // the file converted, as named on disk
    std::string output;    // the file written, as named on disk
    options settings;
    std::string start = ""; // the folder under the test's folder where the program starts
};

void PrintTo(const run_case& c, std::ostream* out) {
    *out << c.name;
}

const std::string n_n = "Make even? n\r\nKeep decimal points? n\r\n";

const run_case run_cases[] = {
    // clang-format off
    {"the_end_of_input_answers_the_options_empty", "ROOM.RAW", "ROOM\n", "Make even? \r\nKeep decimal points? \r\n", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::none},
    {"raw_is_appended_when_only_that_name_exists", "ROOM.RAW", "room\nn\nn\n", n_n, "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::none},
    {"a_name_that_exists_is_used_as_typed", "ROOM ROOM.RAW", "room\nn\nn\n", n_n, "ROOM.MAP", "ROOM", "ROOM.MAP", options::none},
    {"a_name_without_a_dot_gets_dot_map", "ROOM", "  ROOM  \nn\nn\n", n_n, "ROOM.MAP", "ROOM", "ROOM.MAP", options::none},
    {"the_first_dot_cuts_the_name", "SCENE.V2.RAW", "scene.v2\nn\nn\n", n_n, "SCENE.MAP", "SCENE.V2.RAW", "SCENE.MAP", options::none},
    // The extension is looked for in the file name alone, and the MAP file lies beside the input.
    {"a_dot_in_the_folder_does_not_count", "OLD.1/ OLD.1/ROOM.RAW", "old.1/room.raw\nn\nn\n", n_n, "OLD.1/ROOM.MAP", "OLD.1/ROOM.RAW", "OLD.1/ROOM.MAP", options::none},
    {"a_folder_with_a_dot_and_a_name_without_one", "old.1/ old.1/room", "old.1/room\nn\nn\n", n_n, "OLD.1/ROOM.MAP", "old.1/room", "old.1/room.map", options::none},
    {"the_current_folder_named_first", "room.raw", "./room.raw\nn\nn\n", n_n, "./ROOM.MAP", "room.raw", "room.map", options::none},
    {"the_parent_folder_the_map_file_lies_beside_the_input", "room.raw work/", "../room\nn\nn\n", n_n, "../ROOM.MAP", "room.raw", "room.map", options::none, "work"},
    {"a_name_beginning_with_a_dot_keeps_its_first_part", ".room.raw", ".room.raw\nn\nn\n", n_n, ".ROOM.MAP", ".room.raw", ".room.map", options::none},
    {"a_name_of_a_dot_and_letters_only_is_no_extension", ".raw", ".raw\nn\nn\n", n_n, ".RAW.MAP", ".raw", ".raw.map", options::none},
    {"y_makes_even", "ROOM.RAW", "ROOM\ny\n", "Make even? y\r\n", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::even},
    {"yes_makes_even", "ROOM.RAW", "ROOM\nyes\nY\n", "Make even? yes\r\n", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::even},
    {"yellow_makes_even", "ROOM.RAW", "ROOM\nYellow\n", "Make even? Yellow\r\n", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::even},
    {"spaces_before_yes_make_even", "ROOM.RAW", "ROOM\n   yes\n", "Make even?    yes\r\n", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::even},
    {"ok_is_no", "ROOM.RAW", "ROOM\nok\nok\n", "Make even? ok\r\nKeep decimal points? ok\r\n", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::none},
    {"empty_answers_are_no", "ROOM.RAW", "ROOM\n\n\n", "Make even? \r\nKeep decimal points? \r\n", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::none},
    {"y_keeps_decimal_points", "ROOM.RAW", "ROOM\nn\ny\n", "Make even? n\r\nKeep decimal points? y\r\n", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::decimals},
    // An answer taken from the text after a comma is not echoed.
    {"text_after_a_comma_answers_the_next_question", "ROOM", "ROOM,Y\n", "Make even? ", "ROOM.MAP", "ROOM", "ROOM.MAP", options::even},
    {"a_pending_answer_left_unused", "A.RAW", "A.RAW,Y,N\nn\n", "Make even? ", "A.MAP", "A.RAW", "A.MAP", options::even},
    {"both_options_after_commas", "ROOM.RAW", "ROOM,N,Y\n", "Make even? Keep decimal points? ", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::decimals},
    {"a_final_comma_leaves_nothing_pending", "ROOM.RAW", "ROOM,\nY\n", "Make even? Y\r\n", "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::even},
    {"a_quoted_name", "ROOM.RAW", "\"room\"\nn\nn\n", n_n, "ROOM.MAP", "ROOM.RAW", "ROOM.MAP", options::none},
    // Names on disk are found whatever their case; the output follows the input's case.
    {"a_lower_case_input_gives_a_lower_case_output", "room.raw", "ROOM\nn\nn\n", n_n, "ROOM.MAP", "room.raw", "room.map", options::none},
    {"a_capitalised_input_keeps_its_first_part", "Room.raw", "ROOM.RAW\nn\nn\n", n_n, "ROOM.MAP", "Room.raw", "Room.map", options::none},
    {"an_existing_output_in_another_case_is_rewritten", "ROOM.RAW room.map", "room\nn\nn\n", n_n, "ROOM.MAP", "ROOM.RAW", "room.map", options::none},
    {"code_page_letters_are_upper_cased", "R\u00C4UM.RAW", "r\u00E4um\nn\nn\n", n_n, "R\u00C4UM.MAP", "R\u00C4UM.RAW", "R\u00C4UM.MAP", options::none},
    // clang-format on
};

// Makes the entries in folder; gives the names of the regular files made.
std::vector<std::string> make_entries(const temp_dir& dir, const disk& entries) {
    std::vector<std::string> files;
    for (const std::string& entry : entries_of(entries)) {
        std::size_t at = entry.find_first_of("@=");
        std::string name = entry.substr(0, at);
        if (name.back() == '/') {
            fs::create_directories(dir.file(name));
        } else if (at == std::string::npos) {
            write_file(dir.file(name), raw_of(name));
            files.push_back(name);
        } else if (entry[at] == '@') {
            fs::create_symlink(entry.substr(at + 1), dir.file(name));
        } else {
            fs::create_hard_link(dir.file(entry.substr(at + 1)), dir.file(name));
        }
    }
    return files;
}

std::set<std::string> names_of(const disk& entries) {
    std::set<std::string> names;
    for (const std::string& entry : entries_of(entries))
        names.insert(entry.substr(0, entry.find_first_of("@=")));
    return names;
}

// Every path under folder, relative to it; folders end with "/".
std::set<std::string> entries_under(const std::string& folder) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_directory() && !entry.is_symlink()) name += "/";
        found.insert(name);
    }
    return found;
}

// The RAW files made by make_entries still hold what they were made with, but for the one
// written over.
void expect_unchanged(const temp_dir& dir, const std::vector<std::string>& files,
                      const std::string& written) {
    for (const std::string& name : files) {
        if (name != written) {
            EXPECT_EQ(read_file(dir.file(name)), raw_of(name)) << name;
        }
    }
}

class refusal : public testing::TestWithParam<refusal_case> {};

TEST_P(refusal, ends_with_its_status_and_touches_no_file) {
    const refusal_case& c = GetParam();
    temp_dir dir;
    std::vector<std::string> files = make_entries(dir, c.entries);
    run_result result = run_program(tri2brush_program, {dir.path, c.typed});
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.screen, c.screen);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(entries_under(dir.path), names_of(c.entries));
    expect_unchanged(dir, files, "");
}

INSTANTIATE_TEST_SUITE_P(tri2brush, refusal, testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class completed : public testing::TestWithParam<run_case> {};

TEST_P(completed, settles_the_names_and_the_options) {
    const run_case& c = GetParam();
    temp_dir dir;
    std::vector<std::string> files = make_entries(dir, c.entries);
    run_result result = run_program(tri2brush_program, {dir.file(c.start), c.typed});
    EXPECT_EQ(result.exit_status, 0);
    // The one triangle of the file is no solid. The warning names the file found, on the path
    // it was found by: from the folder the program started in, through "./" or "../" as typed.
    std::string path = c.typed.substr(0, c.typed.find_first_of(",\n"));
    std::string through = path.starts_with("../") ? "../" : path.starts_with("./") ? "./" : "";
    // The name is code page 437 text, shown as such.
    EXPECT_EQ(result.errors,
              few_planes_warning(1, 1, cp437_line_utf8(name_line(c.source)), through + c.source));
    // A line from the pipe is echoed as typed, then CR LF.
    std::string first_line = c.typed.substr(0, c.typed.find('\n'));
    EXPECT_EQ(result.screen, " Input RAW file: " + first_line + "\r\n" + c.questions +
                                 "Output MAP file: " + c.shown + "\r\nConverting...\r\n");
    EXPECT_EQ(visible_bytes(read_file(dir.file(c.output))),
              visible_bytes(map_of(c.source, c.settings)));
    // No second file that differs only in case.
    std::set<std::string> expected = names_of(c.entries);
    expected.insert(c.output);
    EXPECT_EQ(entries_under(dir.path), expected);
    expect_unchanged(dir, files, c.output);
}

INSTANTIATE_TEST_SUITE_P(tri2brush, completed, testing::ValuesIn(run_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(wildcard_name, is_found_but_cannot_be_opened) {
    temp_dir dir;
    make_entries(dir, "ROOM.RAW");
    run_result result = run_program(tri2brush_program, {dir.path, "R*\nn\nn\n"});
    EXPECT_EQ(result.exit_status, 232);
    EXPECT_EQ(result.errors,
              error_stop(-24, "tri2brush: cannot open R*: No such file or directory"));
    EXPECT_EQ(result.screen, " Input RAW file: R*\r\n" + n_n + "Output MAP file: R*.MAP\r\n");
    EXPECT_EQ(entries_under(dir.path), std::set<std::string>{"ROOM.RAW"});
}

} // namespace
