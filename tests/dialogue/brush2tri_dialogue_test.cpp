// The dialogue of brush2tri run as a user would: the typed answer on standard input, the files
// in the program's folder, and what the screen and the folder show afterwards.
#include "brush2tri_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const std::string map_a =
    crlf_lines({"{", "{", "( 0 0 0 ) ( 64 0 0 ) ( 64 64 0 ) sky1 0 0 0 1 1", "}", "}"});
const std::string raw_a = crlf_lines({"Brush0", "0 0 0 64 0 0 64 64 0"});
const std::string map_b =
    crlf_lines({"{", "{", "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) sky1 0 0 0 1 1", "}", "}"});
const std::string raw_b = crlf_lines({"Brush0", "1 2 3 4 5 6 7 8 9"});
const std::string square = "\xE2\x96\xA0"; // 0xFE on a UTF-8 screen

// Every regular file under the folder with its bytes, every link with its target.
std::map<std::string, std::string> folder_listing(const std::string& folder) {
    std::map<std::string, std::string> listing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            listing[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            listing[name] = read_file(entry.path().string());
    }
    return listing;
}

std::string accepted(const std::string& output) {
    return crlf_lines({"Output RAW file: " + output, "Converting..."});
}

struct dialogue_row {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files; // name, bytes
    std::vector<std::pair<std::string, std::string>> links; // link, target
    std::string typed;                                      // one line of standard input
    std::string screen;                                     // after the prompt and the echo
    std::vector<std::pair<std::string, std::string>> made;  // files written by the run
    int exit_status;                                        // 1 for a refusal
    const char* start = "";  // the folder under the test's folder where the program starts
    std::string errors = ""; // standard error: a refusal names its file and the reason
};

std::string one_file(const std::string& input) {
    return "brush2tri: " + input + ": the input and the output are one file\n";
}
std::string usage(const std::string& words) {
    return "brush2tri: " + words + "\nTry 'brush2tri --help'.\n";
}
std::string no_such(const std::string& typed) {
    return "brush2tri: " + typed + ": no such file\n";
}

const std::string differ = crlf_lines({square + " Filenames must differ."});
const std::string no_input = crlf_lines({square + " No input file."});

const dialogue_row dialogue_rows[] = {
    // clang-format off
    {"LEVEL finds LEVEL.MAP", {{"LEVEL.MAP", map_a}}, {}, "LEVEL", accepted("LEVEL.RAW"), {{"LEVEL.RAW", raw_a}}, 0},
    {"LEVEL itself wins over LEVEL.MAP", {{"LEVEL", map_b}, {"LEVEL.MAP", map_a}}, {}, "LEVEL", accepted("LEVEL.RAW"), {{"LEVEL.RAW", raw_b}}, 0},
    {"LEVEL.MAP typed in full", {{"LEVEL.MAP", map_a}}, {}, "LEVEL.MAP", accepted("LEVEL.RAW"), {{"LEVEL.RAW", raw_a}}, 0},
    {"LEVEL.RAW is refused", {{"LEVEL.RAW", map_a}}, {}, "LEVEL.RAW", differ, {}, 1, "", one_file("LEVEL.RAW")},
    {"level.raw in lower case is refused too", {{"level.raw", map_a}}, {}, "level.raw", differ, {}, 1, "", one_file("level.raw")},
    {"LEVEL.TXT is accepted: the extension is not tested", {{"LEVEL.TXT", map_a}}, {}, "LEVEL.TXT", accepted("LEVEL.RAW"), {{"LEVEL.RAW", raw_a}}, 0},
    {"SCENE.V2.MAP is cut at its first dot", {{"SCENE.V2.MAP", map_a}}, {}, "SCENE.V2", accepted("SCENE.RAW"), {{"SCENE.RAW", raw_a}}, 0},
    // The extension is looked for in the file name alone: the output lies beside the input.
    {"a dot in a folder's name does not count", {{"OLD.1/ROOM.MAP", map_a}}, {}, "OLD.1/ROOM", accepted("OLD.1/ROOM.RAW"), {{"OLD.1/ROOM.RAW", raw_a}}, 0},
    {"a folder with a dot and a name without one", {{"old.1/room", map_a}}, {}, "old.1/room", accepted("OLD.1/ROOM.RAW"), {{"old.1/room.raw", raw_a}}, 0},
    {"a name beginning with a dot keeps its first part", {{".LEVEL.MAP", map_a}}, {}, ".LEVEL.MAP", accepted(".LEVEL.RAW"), {{".LEVEL.RAW", raw_a}}, 0},
    {"a hidden name in lower case", {{".level.map", map_a}}, {}, ".level.map", accepted(".LEVEL.RAW"), {{".level.raw", raw_a}}, 0},
    {"a name of a dot and letters only is no extension", {{".MAP", map_a}}, {}, ".MAP", accepted(".MAP.RAW"), {{".MAP.RAW", raw_a}}, 0},
    {"the current folder named first", {{"level.map", map_a}}, {}, "./level", accepted("./LEVEL.RAW"), {{"level.raw", raw_a}}, 0},
    {"the parent folder: the RAW file lies beside the MAP file", {{"level.map", map_a}, {"work/x", ""}}, {}, "../level", accepted("../LEVEL.RAW"), {{"level.raw", raw_a}}, 0, "work"},
    {"a name ending with a dot gets RAW appended", {{"LEVEL.", map_a}}, {}, "LEVEL.", accepted("LEVEL.RAW"), {{"LEVEL.RAW", raw_a}}, 0},
    {"a name without a dot gets .RAW", {{"LEVEL", map_a}}, {}, "LEVEL", accepted("LEVEL.RAW"), {{"LEVEL.RAW", raw_a}}, 0},
    {"lower-case files: the RAW file follows their case", {{"level.map", map_a}}, {}, "level", accepted("LEVEL.RAW"), {{"level.raw", raw_a}}, 0},
    {"a capitalised name keeps its spelling", {{"Room.map", map_a}}, {}, "ROOM", accepted("ROOM.RAW"), {{"Room.raw", raw_a}}, 0},
    {"an old raw file of another case is the one rewritten", {{"level.map", map_a}, {"Level.RAW", "old"}}, {}, "LEVEL", accepted("LEVEL.RAW"), {{"Level.RAW", raw_a}}, 0},
    {"a name outside ASCII is upper-cased in code page 437 and found on disk", {{"caf\xC3\xA9.map", map_a}}, {}, "caf\xC3\xA9", accepted("CAF\xC3\x89.RAW"), {{"caf\xC3\xA9.raw", raw_a}}, 0},
    {"spaces around the answer do not count", {{"LEVEL.MAP", map_a}}, {}, "   level  ", accepted("LEVEL.RAW"), {{"LEVEL.RAW", raw_a}}, 0},
    // The answer ends at a comma; from a pipe nothing given is dropped, and no question is left
    // for what follows it (at a terminal it is never used: brush2tri_terminal_test).
    {"an answer after the comma that no question takes", {{"LEVEL.MAP", map_a}}, {}, "LEVEL,SOMETHING ELSE", "", {}, 2, "", usage("no question is left for the answer 'SOMETHING ELSE'")},
    // Without a terminal nobody chose to quit: an unset variable in a script gives this line.
    {"an empty answer from a pipe", {{"LEVEL.MAP", map_a}}, {}, "", "", {}, 2, "", usage("no file name given")},
    {"an answer of spaces from a pipe", {{"LEVEL.MAP", map_a}}, {}, "    ", "", {}, 2, "", usage("no file name given")},
    {"no input file", {{"LEVEL.MAP", map_a}}, {}, "NOPE", no_input, {}, 1, "", no_such("NOPE")},
    {"a folder is no input file", {{"LEVEL.MAP/x", map_a}}, {}, "LEVEL", no_input, {}, 1, "", no_such("LEVEL")},
    {"a RAW name that is a link to the MAP file is refused", {{"LEVEL.MAP", map_a}}, {{"LEVEL.RAW", "LEVEL.MAP"}}, "LEVEL", differ, {}, 1, "", one_file("LEVEL.MAP")},
    // clang-format on
};

TEST(brush2tri_dialogue, table_of_answers_and_files) {
    for (const dialogue_row& row : dialogue_rows) {
        temp_dir dir;
        for (const auto& [name, bytes] : row.files) {
            std::filesystem::create_directories(
                std::filesystem::path(dir.file(name)).parent_path());
            write_file(dir.file(name), bytes);
        }
        for (const auto& [link, target] : row.links)
            ASSERT_EQ(symlink(target.c_str(), dir.file(link).c_str()), 0);
        std::map<std::string, std::string> expected = folder_listing(dir.path);
        for (const auto& [name, bytes] : row.made) expected[name] = bytes;

        run_result got = run_program(brush2tri_program, {dir.file(row.start), row.typed + "\n"});
        // A usage error ends the prompt's line; the line it refuses is not shown.
        std::string echo = row.exit_status == 2 ? "" : row.typed;
        EXPECT_EQ(got.screen, " Input MAP file: " + echo + "\r\n" + row.screen) << row.what;
        EXPECT_EQ(got.exit_status, row.exit_status) << row.what;
        EXPECT_EQ(got.errors, row.errors) << row.what;
        // The whole folder: every file as it was but the one written, and no other made.
        EXPECT_EQ(folder_listing(dir.path), expected) << row.what;
    }
}

// A name found only through a wildcard passes the existence test, but a file of that name
// cannot be opened.
TEST(brush2tri_dialogue, a_wildcard_name_stops_with_error_minus_24) {
    temp_dir dir;
    write_file(dir.file("LEVEL.MAP"), map_a);
    run_result got = run_program(brush2tri_program, {dir.path, "LEV*\n"});
    EXPECT_EQ(got.screen, crlf_lines({" Input MAP file: LEV*", "Output RAW file: LEV*.RAW"}));
    EXPECT_EQ(got.errors,
              error_stop(-24, "brush2tri: cannot open LEV*: No such file or directory"));
    EXPECT_EQ(got.exit_status, 232);
    EXPECT_EQ(folder_listing(dir.path).size(), 1u);
}

// A typed answer that was never typed: standard input at its end gives the empty answer, which
// without a terminal is no choice to quit but a script that gave nothing.
TEST(brush2tri_dialogue, no_answer_at_all_is_a_usage_error) {
    temp_dir dir;
    write_file(dir.file("LEVEL.MAP"), map_a);
    run_result got = run_program(brush2tri_program, {dir.path, ""});
    EXPECT_EQ(got.screen, " Input MAP file: \r\n");
    EXPECT_EQ(got.exit_status, 2);
    EXPECT_EQ(got.errors, usage("no file name given"));
    EXPECT_FALSE(path_exists(dir.file("LEVEL.RAW")));
}

} // namespace
