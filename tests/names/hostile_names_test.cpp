// Hostile answers: names with wildcards, "..", absolute paths and code page 437 letters, and
// typed lines of 255 characters and far more through a pipe. Each run ends as the dialogue and
// the file name rules say, and no file is made or changed but the one output.
#include "file_names.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const std::string no_input_file = "\xE2\x96\xA0 No input file.\r\n";
// The prompt's line ended by a usage error about a piped answer.
const std::string usage_screen = " file: \r\n";
const std::string raw_text = "floor\n0 0 0 64 0 0 64 64 0\n";
const std::string map_text =
    "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) t\n}\n}\n";

// The names of every entry under folder, with their folders, as UTF-8.
std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).string());
    return names;
}

struct name_case {
    const char* what;
    const char* program;
    std::string
        files; // made under the folder, separated by spaces; a name ending in "/" is a folder
    std::string answers;
    const char* cwd; // where the program starts, under the folder
    int exit_status;
    std::string screen_end; // the screen ends with this
    std::string made;       // the one entry the run adds, "" for none
};

void make(const std::string& folder, const std::string& name, const std::string& contents) {
    if (name.ends_with("/")) {
        std::filesystem::create_directories(folder + "/" + name);
    } else {
        std::filesystem::create_directories(
            std::filesystem::path(folder + "/" + name).parent_path());
        write_file(folder + "/" + name, contents);
    }
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Makes the files in folder, runs the case there and checks how it ended.
void check_in(const name_case& c, const temp_dir& folder) {
    for (const std::string& name : words(c.files))
        make(folder.path, name, c.program == tri2brush_program ? raw_text : map_text);
    std::set<std::string> before = entries(folder.path);
    run_options options{folder.path + "/" + c.cwd, c.answers};
    options.timeout_seconds = 30;
    run_result run = run_program(c.program, options);
    EXPECT_FALSE(run.timed_out) << c.what;
    EXPECT_EQ(run.exit_status, c.exit_status) << c.what << ": " << run.errors;
    EXPECT_TRUE(run.screen.ends_with(c.screen_end))
        << c.what << ": the screen is " << visible_bytes(run.screen);
    std::set<std::string> after = entries(folder.path);
    if (!c.made.empty()) {
        EXPECT_EQ(after.count(c.made), 1u) << c.what << ": no " << c.made;
        after.erase(c.made);
    }
    EXPECT_EQ(after, before) << c.what << ": other entries changed";
    for (const std::string& name : words(c.files)) {
        if (name.ends_with("/")) continue;
        EXPECT_EQ(read_file(folder.path + "/" + name),
                  c.program == tri2brush_program ? raw_text : map_text)
            << c.what << ": " << name << " changed";
    }
}

void check(const name_case& c) {
    temp_dir folder;
    check_in(c, folder);
}

TEST(HostileNames, WildcardsDotsAndLetters) {
    const std::string converting = "Converting...\r\n";
    const name_case cases[] = {
        // A name that matches only through a wildcard passes the existence test, and then
        // cannot be opened: no file has that name.
        // clang-format off
        {"a star", tri2brush_program, "room.raw", "r*.raw\nn\nn\n", "", 232, "Output MAP file: R*.MAP\r\n", ""},
        {"a question mark", brush2tri_program, "room.map", "ro?m.map\n", "", 232, "Output RAW file: RO?M.RAW\r\n", ""},
        {"a star alone", tri2brush_program, "room.raw", "*\nn\nn\n", "", 232, "Output MAP file: *.MAP\r\n", ""},
        {"a star in a folder", tri2brush_program, "sub/room.raw", "*/room.raw\n", "", 1, no_input_file, ""},
        // A star that is part of the name, typed in full.
        {"a star in the name", tri2brush_program, "a*b.raw", "a*b.raw\nn\nn\n", "", 0, converting, "a*b.map"},
        // The extension is looked for in the file name alone: "." and ".." are folders, and the
        // output lands beside the input.
        {"a parent folder", tri2brush_program, "room.raw work/", "../room.raw\nn\nn\n", "work", 0, converting, "room.map"},
        {"a parent folder", brush2tri_program, "room.map work/", "../room.map\n", "work", 0, converting, "room.raw"},
        {"a folder and its parent", tri2brush_program, "sub/x/ room.raw", "sub/x/../../room.raw\nn\nn\n", "", 0, converting, "room.map"},
        {"a dot folder", brush2tri_program, "old.1/room.map", "old.1/room.map\n", "", 0, converting, "old.1/room.raw"},
        // Code page 437 letters, typed as UTF-8: found whatever their case.
        {"letters with capitals", tri2brush_program, "\xC3\xA7\xC3\xA9.raw", "\xC3\xA7\xC3\xA9.raw\nn\nn\n", "", 0, converting, "\xC3\xA7\xC3\xA9.map"},
        {"capitals typed small", brush2tri_program, "\xC3\x87\xC3\x89.MAP", "\xC3\xA7\xC3\xA9.map\n", "", 0, converting, "\xC3\x87\xC3\x89.RAW"},
        {"a letter without a capital", tri2brush_program, "\xC3\xA0.raw", "\xC3\xA0.raw\nn\nn\n", "", 0, converting, "\xC3\xA0.map"},
        // A character the code page lacks would be dropped, and another name looked for: the
        // answer is refused instead.
        {"a character the code page lacks", tri2brush_program, "\xE2\x82\xAC.raw .raw", "\xE2\x82\xAC.raw\n", "", 2, usage_screen, ""},
        // Bytes that are not UTF-8 could be taken for more than one name: refused.
        {"bytes that are not UTF-8", brush2tri_program, "\xC3\xBF.map", "\xFF.map\n", "", 2, usage_screen, ""},
        // A NUL is a control character, which no name holds.
        {"a name with a NUL byte", tri2brush_program, "room.raw", std::string("room\0.raw\n", 10), "", 2, usage_screen, ""},
        // clang-format on
    };
    for (const name_case& c : cases) check(c);
}

TEST(HostileNames, AnAbsolutePath) {
    // The folders' names may hold dots: the output is named from the file name alone.
    temp_dir folder;
    std::string in_folder = folder.path + "/data";
    name_case c{"an absolute path",
                tri2brush_program,
                "data/room.raw work/",
                in_folder + "/room.raw\nn\nn\n",
                "work",
                0,
                "Converting...\r\n",
                "data/room.map"};
    check_in(c, folder);
}

TEST(HostileNames, TypedLinesOf255AndMore) {
    const std::string name = std::string(251, 'r') + ".raw"; // 255 bytes, the longest name
    const std::string map_name = std::string(251, 'r') + ".map";
    const name_case cases[] = {
        // clang-format off
        {"255 characters", tri2brush_program, {name}, name + "\nn\nn\n", "", 0, "Converting...\r\n", map_name},
        // A longer answer would be cut to another name: it is refused, and no question after it
        // takes what followed.
        {"259 characters", tri2brush_program, {name}, name + ",Y,N\nn\nn\n", "", 2, usage_screen, ""},
        {"10,000 characters", tri2brush_program, {name}, std::string(10000, 'r') + "\n", "", 2, usage_screen, ""},
        {"a megabyte without a line end", brush2tri_program, "room.map", std::string(1 << 20, 'r'), "", 2, usage_screen, ""},
        {"a megabyte of commas", tri2brush_program, "room.raw", std::string(1 << 20, ',') + "\n", "", 2, usage_screen, ""},
        // clang-format on
    };
    for (const name_case& c : cases) check(c);
    // A long line is not echoed: the prompt's line ends, and the message says why.
    temp_dir folder;
    run_result run = run_program(brush2tri_program, {folder.path, std::string(400, 'q') + "\n"});
    EXPECT_EQ(run.screen, " Input MAP file: \r\n");
    EXPECT_EQ(run.errors, "brush2tri: the answer '" + std::string(64, 'q') +
                              "...' has 400 characters; an answer has at most 255\nTry "
                              "'brush2tri --help'.\n");
}

// A star in a pattern stays a wildcard where the name has a star of its own at that place.
TEST(HostileNames, StarsInTheNameAndInThePattern) {
    temp_dir folder;
    write_file(folder.file("a*b.raw"), "x");
    const std::pair<const char*, bool> patterns[] = {
        {"*a*a*", true}, {"a*b*", true}, {"A**B.RAW", true}, {"*B.RAW", true},
        {"?*?*", true},  {"*x*", false}, {"a*b", false},     {"*a*a*a*", false},
    };
    for (const auto& [pattern, found] : patterns)
        EXPECT_EQ(file_exists(folder.path + "/" + pattern), found) << pattern;
}

} // namespace
