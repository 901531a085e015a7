// Which file a typed name finds, and which file is written, when names differ only in case: the
// name as typed wins, then the name in capitals, in small letters, then any case. And how often
// a run reads a folder to find out: never while the names asked for are there as spelled, and
// each folder at most once otherwise, so that a folder of many files costs no more.
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A RAW file that names itself, so that the output shows which input was read.
std::string raw_named(const std::string& name) {
    return name + "\r\n1 2 3 4 5 6 7 8 9\r\n";
}

// A MAP file whose one brush is named after the file, for the same reason.
std::string map_named(const std::string& name) {
    return "{\r\n\"classname\" \"worldspawn\"\r\n// BRUSH NAME '" + name +
           "'\r\n{\r\n( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) t 0 0 0 1 1\r\n}\r\n}\r\n";
}

// Every entry of the folder with its bytes.
std::map<std::string, std::string> listing(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries[entry.path().filename().string()] = read_file(entry.path().string());
    return entries;
}

struct spelling_case {
    const char* program;
    std::vector<std::string> inputs; // made, each naming itself
    std::vector<std::string> others; // made with "old" in them: existing outputs
    const char* typed;
    const char* read;    // the input that was converted
    const char* written; // the output written
};

const spelling_case spelling_cases[] = {
    // Both spellings of the input and of the output present.
    // clang-format off
    {tri2brush_program, {"ROOM.RAW", "room.raw"}, {"ROOM.MAP", "room.map"}, "room.raw", "room.raw", "room.map"},
    {tri2brush_program, {"ROOM.RAW", "room.raw"}, {"ROOM.MAP", "room.map"}, "ROOM.RAW", "ROOM.RAW", "ROOM.MAP"},
    // The extension is added in the case of the name typed.
    {tri2brush_program, {"ROOM.RAW", "room.raw"}, {"ROOM.MAP", "room.map"}, "room", "room.raw", "room.map"},
    {tri2brush_program, {"ROOM.RAW", "room.raw"}, {"ROOM.MAP", "room.map"}, "ROOM", "ROOM.RAW", "ROOM.MAP"},
    // Neither as typed: capitals first.
    {tri2brush_program, {"ROOM.RAW", "room.raw"}, {"ROOM.MAP", "room.map"}, "Room.Raw", "ROOM.RAW", "ROOM.MAP"},
    // Only the output in both spellings: the one spelled as the input's first part is written.
    {tri2brush_program, {"Room.raw"}, {"ROOM.MAP", "room.map", "Room.MAP"}, "room", "Room.raw", "Room.MAP"},
    {brush2tri_program, {"LEVEL.MAP", "level.map"}, {"LEVEL.RAW", "level.raw"}, "level.map", "level.map", "level.raw"},
    {brush2tri_program, {"LEVEL.MAP", "level.map"}, {"LEVEL.RAW", "level.raw"}, "LEVEL", "LEVEL.MAP", "LEVEL.RAW"},
    // clang-format on
};

TEST(name_spellings, the_name_as_typed_finds_its_own_file_and_writes_beside_it) {
    for (const spelling_case& c : spelling_cases) {
        bool raw = c.program == tri2brush_program;
        SCOPED_TRACE(std::string(raw ? "tri2brush " : "brush2tri ") + c.typed);
        temp_dir dir;
        for (const std::string& name : c.inputs)
            write_file(dir.file(name), raw ? raw_named(name) : map_named(name));
        for (const std::string& name : c.others) write_file(dir.file(name), "old\r\n");
        auto before = listing(dir.path);
        run_options options{dir.path, ""};
        options.arguments =
            raw ? std::vector<std::string>{c.typed, "n", "n"} : std::vector<std::string>{c.typed};
        run_result run = run_program(c.program, options);
        ASSERT_EQ(run.exit_status, 0) << run.errors;
        auto after = listing(dir.path);
        // The one file written holds what the one input read gives; nothing else changed.
        std::string output = after[c.written];
        EXPECT_NE(output.find(c.read), std::string::npos) << visible_bytes(output);
        after.erase(c.written);
        before.erase(c.written);
        EXPECT_EQ(after, before);
    }
}

// The folders a run of the program read, one line each, as a preload library counts them.
std::vector<std::string> folders_read(const char* program, const std::string& folder,
                                      const std::vector<std::string>& arguments) {
    temp_dir count;
    run_options options{folder, ""};
    options.arguments = arguments;
    options.environment = fault_environment({"FAULT_FOLDERS_READ=" + count.file("folders")});
    run_result run = run_program(program, options);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    std::vector<std::string> folders;
    if (!path_exists(count.file("folders"))) return folders;
    std::istringstream lines(read_file(count.file("folders")));
    for (std::string line; std::getline(lines, line);) folders.push_back(line);
    return folders;
}

struct reading_case {
    const char* what;
    std::vector<std::string> files;
    const char* typed;
    std::size_t folders_read; // how many folders the run reads
};

const reading_case reading_cases[] = {
    // The output is there too: every name asked for is there as spelled.
    {"the name as it is", {"room.raw", "room.map"}, "room.raw", 0},
    {"the name without its extension", {"room.raw", "room.map"}, "room", 0},
    {"the name in capitals", {"ROOM.RAW", "ROOM.MAP"}, "room", 0},
    {"the name in small letters", {"room.raw", "room.map"}, "ROOM.RAW", 0},
    {"a name in mixed case typed otherwise", {"Room.raw", "Room.map"}, "room", 1},
    // No output yet: whether one exists in another case is known only from the folder.
    {"a new output", {"room.raw"}, "room", 1},
    {"a new output beside a mixed-case input", {"Room.Raw"}, "ROOM", 1},
    {"a folder in mixed case", {"Maps/Room.raw"}, "maps/room", 2},
};

TEST(folder_reading, no_folder_is_read_twice_and_none_while_the_names_are_there) {
    for (const reading_case& c : reading_cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        for (const std::string& name : c.files) {
            fs::create_directories(fs::path(dir.file(name)).parent_path());
            write_file(dir.file(name), name.ends_with(".map") ? "old\r\n" : raw_named(name));
        }
        std::vector<std::string> read =
            folders_read(tri2brush_program, dir.path, {c.typed, "n", "n"});
        EXPECT_EQ(read.size(), c.folders_read);
        std::map<std::string, int> times;
        for (const std::string& folder : read) EXPECT_EQ(++times[folder], 1) << folder;
    }
}

} // namespace
