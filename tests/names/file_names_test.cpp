#include "channels.hpp"
#include "channels_internal.hpp"
#include "conversion_files.hpp"
#include "file_names.hpp"
#include "name_completion.hpp"
#include "name_lookup.hpp"
#include "strings.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {

// Each test runs in its own fresh folder, so that names are typed as a user types them.
class file_names : public in_fresh_folder {
  protected:
    void TearDown() override {
        close_all();
        in_fresh_folder::TearDown();
    }

    // The entries of a folder, sorted.
    std::vector<std::string> entries(const std::string& path = ".") {
        std::vector<std::string> names;
        DIR* dir = opendir(path.c_str());
        if (!dir) return names;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }
};

void make_folder(const std::string& path) {
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
}
void make_link(const std::string& target, const std::string& path) {
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
}

struct exists_row {
    std::string name; // code page 437, as typed
    bool expected;
};

TEST_F(file_names, file_exists_finds_ordinary_files_whatever_their_case) {
    write_file("room.raw", "1 2 3\r\n");
    write_file(".hidden", "x\r\n");
    write_file("caf\xC3\xA9.raw", "x\r\n"); // e acute, stored as UTF-8
    write_file("bad\xFF.raw", "x\r\n");     // a name that is not UTF-8 has no spelling here
    make_folder("maps");
    make_folder("sub");
    write_file("sub/Deep.Raw", "x\r\n");
    make_link("room.raw", "link.raw");
    make_link("nowhere.raw", "dangling.raw");
    make_link("maps", "dirlink");
    make_link("/dev/null", "device.raw");
    ASSERT_EQ(mkfifo("pipe.raw", 0644), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socket_path = folder.file("sock.raw");
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const exists_row rows[] = {
        {"ROOM.RAW", true},
        {"room.raw", true},
        {"Room.Raw", true},
        {"ROOM", false},
        {"ROOM.RA", false},
        {"ROOM.RAW/", false},
        {"MAPS", false}, // a folder
        {"SUB", false},
        {"SUB/DEEP.RAW", true},
        {"sub/deep.raw", true},
        {"./SUB/../ROOM.RAW", true},
        {"SUB/NOPE.RAW", false},
        {"NOSUCH/ROOM.RAW", false},
        {"*.RAW", true},
        {"*", true},
        {"R??M.RAW", true},
        {"r?o*", true},
        {"R?M.RAW", false},
        {"ROOM.RAW?", false},
        {"*.MAP", false},
        {"MAPS*", false}, // only the folder matches
        {"SUB/*.RAW", true},
        {"S*/DEEP.RAW", false}, // wildcards in the last component only
        {".HIDDEN", true},      // a dot-name typed in full is found
        {".hidden", true},
        {"*HIDDEN", false}, // a wildcard never matches the leading dot
        {"?HIDDEN", false},
        {".H*", true},
        {".*", true},
        {"LINK.RAW", true},      // a link to a file is an ordinary file
        {"DANGLING.RAW", false}, // a link to nothing
        {"DIRLINK", false},
        {"DEVICE.RAW", false},
        {"PIPE.RAW", false},
        {"PIP?.RAW", false},
        {"SOCK.RAW", false},
        {"CAF\x90.RAW", true}, // E acute in code page 437 finds the UTF-8 e acute
        {"caf\x82.raw", true},
        {"CAF?.RAW", true}, // ? stands for one letter, not one byte
        {"CAF??.RAW", false},
        {"caf\xC3\xA9.raw", false}, // UTF-8 bytes typed as code page 437 are other letters
        {"BAD*", false},
        {"", false},
        {"ROOM.RAW\0X"s, false}, // a NUL cannot reach the system
        {upper_case(folder.path) + "/ROOM.RAW", true},
        {upper_case(folder.path) + "/R*", true},
        {upper_case(folder.path) + "/SUB/*", true},
        {"/", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(file_exists(row.name), row.expected) << visible_bytes(row.name);
    close(sock);
}

TEST_F(file_names, file_exists_of_a_folder_that_cannot_be_read_is_false) {
    EXPECT_FALSE(file_exists("NOSUCH/*"));
    EXPECT_FALSE(file_exists("ROOM.RAW/*"));
    write_file("room.raw", "x\r\n");
    EXPECT_FALSE(file_exists("ROOM.RAW/*"));
    EXPECT_FALSE(file_exists("ROOM.RAW/X"));
}

struct resolve_row {
    std::string name;
    std::string path;
    bool found;
};

TEST_F(file_names, each_component_takes_the_exact_entry_else_the_first_in_byte_order) {
    make_folder("Maps");
    write_file("Maps/case.txt", "");
    write_file("Maps/Case.txt", "");
    write_file("Maps/CASE.txt", "");
    write_file("Maps/caf\xC3\x89.raw", "");        // E acute capital
    write_file("Maps/\xE2\x98\xBA.raw", "");       // the smiling face, the picture of byte 1
    write_file("Maps/\xE4\xB8\xAD.raw", "");       // a letter code page 437 lacks
    write_file("Maps/gr\xC3\xBC\xC3\x9F.raw", ""); // u umlaut and sharp s
    make_folder("maps");
    write_file("maps/Only.txt", "");
    write_file("maps/lower.txt", "");

    const resolve_row rows[] = {
        {"Maps/case.txt", "Maps/case.txt", true},
        {"Maps/CASE.txt", "Maps/CASE.txt", true},
        {"Maps/CASE.TXT", "Maps/CASE.txt", true}, // "CASE.txt" < "Case.txt" < "case.txt"
        {"Maps/cAsE.TxT", "Maps/CASE.txt", true},
        {"MAPS/CASE.TXT", "Maps/CASE.txt", true}, // the folder too: "Maps" < "maps"
        {"maps/Only.txt", "maps/Only.txt", true},
        {"MAPS/ONLY.TXT", "Maps/ONLY.TXT", false},  // the first folder is taken, not searched on
        {"MAPS/LOWER.TXT", "maps/lower.txt", true}, // unless the name is there in small letters
        {"MAPS/caf\x82.RAW", "Maps/caf\xC3\x89.raw", true},
        {"MAPS/\x01.RAW", "Maps/\xE2\x98\xBA.raw", true},
        {"MAPS/GR\x9A\xE1.RAW", "Maps/gr\xC3\xBC\xC3\x9F.raw", true},
        {"MAPS/?.RAW", "Maps/?.RAW", false}, // no wildcards here, and no spelling for the other
        {"MAPS/NEW.MAP", "Maps/NEW.MAP", false},
        {"NOSUCH/CASE.TXT", "NOSUCH/CASE.TXT", false},
        {"./MAPS/../MAPS//CASE.TXT", "./Maps/../Maps//CASE.txt", true},
        {"caf\x82/x", "caf\xC3\xA9/x", false}, // what is not found becomes UTF-8 as given
        {"", "", false},
        {"A\0B"s, "", false},
    };
    for (const auto& row : rows) {
        resolved_name resolved = resolve_name(row.name, entry_kind::file);
        EXPECT_EQ(resolved.path, row.path) << visible_bytes(row.name);
        EXPECT_EQ(resolved.found, row.found) << visible_bytes(row.name);
    }
    resolved_name absolute =
        resolve_name(upper_case(folder.path) + "/MAPS/CASE.TXT", entry_kind::file);
    EXPECT_TRUE(absolute.found);
    EXPECT_EQ(absolute.path, folder.path + "/Maps/CASE.txt");
}

// Each component must be of its kind, a folder or at the end an ordinary file: an entry of the
// exact spelling that is another kind (a file where a folder is wanted, a folder or a link to
// nothing where a file is) hides no entry of another case that is of the kind.
TEST_F(file_names, an_entry_of_another_kind_hides_no_entry_of_the_kind) {
    make_folder("Room.raw");
    write_file("ROOM.raw", "x\r\n");
    make_link("nowhere", "Hall.raw");
    write_file("HALL.raw", "x\r\n");
    write_file("Maps", "x\r\n");
    make_folder("mAPS");
    write_file("mAPS/x.raw", "x\r\n");
    const resolve_row rows[] = {
        {"Room.raw", "ROOM.raw", true},
        {"Hall.raw", "HALL.raw", true},
        {"Maps/x.raw", "mAPS/x.raw", true},
        {"Maps/X.RAW", "mAPS/x.raw", true},
    };
    for (const auto& row : rows) {
        resolved_name resolved = resolve_name(row.name, entry_kind::file);
        EXPECT_EQ(resolved.path, row.path) << row.name;
        EXPECT_EQ(resolved.found, row.found) << row.name;
    }
    EXPECT_EQ(resolve_name("Room.raw", entry_kind::folder).path, "Room.raw");
    EXPECT_EQ(resolve_name("MAPS", entry_kind::folder).path, "mAPS");
    EXPECT_TRUE(file_exists("Room.raw"));
    EXPECT_TRUE(file_exists("MAPS/*"));
    // A name ending in "/" names a folder, and no file.
    EXPECT_FALSE(file_exists("mAPS/"));
    EXPECT_TRUE(resolve_name("mAPS/", entry_kind::folder).found);
    EXPECT_FALSE(resolve_name("mAPS/", entry_kind::file).found);

    // The output too: the file of another case is rewritten, not the folder or the dead link.
    make_folder("level.map");
    write_file("LEVEL.map", "old\r\n");
    make_link("nowhere", "Cave.map");
    EXPECT_EQ(output_path_beside("level.raw", "MAP"), "LEVEL.map");
    EXPECT_EQ(output_path_beside("Cave.raw", "MAP"), "Cave.map");
}

// A name on disk with a raw control byte, or bytes that are not UTF-8, has no code page 437
// spelling: no typed name finds it, whatever its case, nor does a wildcard or Tab; the picture's
// spelling is the name's only one.
TEST_F(file_names, a_name_of_raw_control_bytes_is_never_taken_for_one_typed) {
    write_file("Ctl\x01.raw", "raw\r\n");
    write_file("caf\xE9.raw", "latin\r\n");
    EXPECT_FALSE(file_exists("CTL\x01.RAW"));
    EXPECT_FALSE(file_exists("Ctl\x01.raw"));
    EXPECT_FALSE(file_exists("CTL?.RAW"));
    EXPECT_FALSE(file_exists("CAF?.RAW"));
    EXPECT_FALSE(file_exists("caf\xE9.raw")); // code page 437: "caf" and the Greek theta
    EXPECT_TRUE(completion_candidates("ct").empty());
    write_file("Ctl\u263A.raw", "picture\r\n");
    EXPECT_TRUE(file_exists("CTL\x01.RAW"));
    EXPECT_EQ(resolve_name("CTL\x01.RAW", entry_kind::file).path, "Ctl\u263A.raw");
    // Tab offers neither: a control byte's picture cannot be typed in the line.
    EXPECT_TRUE(completion_candidates("ct").empty());
    // The output beside it never takes the raw name for a case variant either.
    write_file("Ctl\x01.map", "old\r\n");
    EXPECT_EQ(output_path_beside("Ctl\u263A.raw", "MAP"), "Ctl\u263A.map");
}

struct output_row {
    std::vector<std::string> files; // made before the run
    std::string typed;              // the input's name as typed
    const char* letters;            // of the output's extension
    std::string written;            // the path that must hold the output afterwards
    std::vector<std::string> after; // every entry of the folder afterwards
};

// The output is chosen beside the input as found, opened and written, as a conversion does.
std::string convert_in_place(const std::string& typed, const char* letters) {
    conversion_file input = find_input_file(typed, letters == std::string("MAP") ? ".RAW" : ".MAP");
    if (input.refused) return "input refused";
    conversion_file output = choose_output_file(input, letters);
    if (output.refused) return "output refused";
    if (!open_conversion_files(1, input.path, 2, letters)) return "opening refused";
    std::string opened = output_path_beside(input.path, letters);
    write_channel(2, "new\r\n");
    close_all();
    return opened == output.path ? opened : "another path: " + opened;
}

TEST_F(file_names, a_new_output_file_follows_the_case_of_the_found_input) {
    const output_row rows[] = {
        // clang-format off
        {{"room.raw"}, "ROOM.RAW", "MAP", "room.map", {"room.map", "room.raw"}},
        {{"Room.raw"}, "ROOM.RAW", "MAP", "Room.map", {"Room.map", "Room.raw"}},
        {{"ROOM.RAW"}, "ROOM.RAW", "MAP", "ROOM.MAP", {"ROOM.MAP", "ROOM.RAW"}},
        {{"room.Raw"}, "ROOM.RAW", "MAP", "room.MAP", {"room.MAP", "room.Raw"}},
        {{"room.1"}, "ROOM.1", "MAP", "room.MAP", {"room.1", "room.MAP"}}, // no small letter
        {{"room"}, "ROOM", "MAP", "room.map", {"room", "room.map"}},
        {{"ROOM"}, "ROOM", "MAP", "ROOM.MAP", {"ROOM", "ROOM.MAP"}},
        {{"Room"}, "ROOM", "MAP", "Room.MAP", {"Room", "Room.MAP"}},
        {{"scene.v2.raw"}, "SCENE.V2.RAW", "MAP", "scene.map", {"scene.map", "scene.v2.raw"}},
        {{"room.map"}, "ROOM.MAP", "RAW", "room.raw", {"room.map", "room.raw"}},
        {{"caf\xC3\xA9.raw"}, "CAF\x90.RAW", "MAP", "caf\xC3\xA9.map", {"caf\xC3\xA9.map", "caf\xC3\xA9.raw"}},
        {{"\xC3\xA9t\xC3\xA9.raw"}, "\x90T\x90.RAW", "MAP", "\xC3\xA9t\xC3\xA9.map", {"\xC3\xA9t\xC3\xA9.map", "\xC3\xA9t\xC3\xA9.raw"}},
        // An existing output of any case is reused, never doubled: the one spelled as the
        // input's first part, else the first in byte order.
        {{"room.raw", "Room.MAP"}, "ROOM.RAW", "MAP", "Room.MAP", {"Room.MAP", "room.raw"}},
        {{"room.raw", "ROOM.map", "room.MAP"}, "ROOM.RAW", "MAP", "room.MAP", {"ROOM.map", "room.MAP", "room.raw"}},
        {{"Room.raw", "ROOM.map", "room.MAP"}, "ROOM.RAW", "MAP", "ROOM.map", {"ROOM.map", "Room.raw", "room.MAP"}},
        // The name as typed wins over the rule of capitals.
        {{"ROOM.RAW", "room.raw", "ROOM.MAP", "room.map"}, "room.raw", "MAP", "room.map", {"ROOM.MAP", "ROOM.RAW", "room.map", "room.raw"}},
        {{"ROOM.RAW", "room.raw"}, "room", "MAP", "room.map", {"ROOM.RAW", "room.map", "room.raw"}},
        // clang-format on
    };
    for (const auto& row : rows) {
        temp_dir run;
        ASSERT_EQ(chdir(run.path.c_str()), 0);
        for (const auto& name : row.files) write_file(name, "old contents");
        EXPECT_EQ(convert_in_place(row.typed, row.letters), row.written)
            << visible_bytes(row.typed);
        EXPECT_EQ(read_file(row.written), "new\r\n") << visible_bytes(row.typed);
        EXPECT_EQ(entries(), row.after) << visible_bytes(row.typed);
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
    }
}

TEST_F(file_names, open_output_takes_the_name_as_it_is_spelled) {
    write_file("NEW.MAP", "old");
    open_output(2, "new.map");
    write_channel(2, "new\r\n");
    close_all();
    EXPECT_EQ(read_file("NEW.MAP"), "old");
    EXPECT_EQ(read_file("new.map"), "new\r\n");
}

TEST_F(file_names, a_new_output_file_in_a_path_takes_the_found_folders) {
    make_folder("old.1");
    write_file("old.1/room.raw", "x\r\n");
    make_folder("Maps");
    write_file("Maps/Room.raw", "x\r\n");

    // The extension's dot is in the file name: a folder's dot is no part of it.
    EXPECT_EQ(convert_in_place("OLD.1/ROOM.RAW", "MAP"), "old.1/room.map");
    EXPECT_EQ(convert_in_place("MAPS/ROOM", "MAP"), "Maps/Room.map");
    std::string absolute = upper_case(folder.path);
    EXPECT_EQ(convert_in_place(absolute + "/MAPS/ROOM.RAW", "MAP"), folder.path + "/Maps/Room.map");
}

// The output name of both dialogues: the extension is looked for in the file name, from its
// second character on; the folders are kept as typed.
TEST(output_file_name, replaces_the_extension_of_the_file_name) {
    const struct {
        const char* input;
        const char* letters;
        const char* output;
    } rows[] = {
        {"ROOM.RAW", "MAP", "ROOM.MAP"},
        {"OLD.1/ROOM.RAW", "MAP", "OLD.1/ROOM.MAP"},
        {"./ROOM.RAW", "MAP", "./ROOM.MAP"},
        {".LEVEL.MAP", "RAW", ".LEVEL.RAW"},
        {"SCENE.V2.RAW", "MAP", "SCENE.MAP"},
        {"ROOM", "MAP", "ROOM.MAP"},
        {"OLD.1/ROOM", "MAP", "OLD.1/ROOM.MAP"},
        {"../ROOM", "MAP", "../ROOM.MAP"},
        {"../ROOM.RAW", "MAP", "../ROOM.MAP"},
        {".RAW", "MAP", ".RAW.MAP"},
        {"A/.RAW", "MAP", "A/.RAW.MAP"},
        {"LEVEL.", "RAW", "LEVEL.RAW"},
        {"LEVEL.RAW", "RAW", "LEVEL.RAW"}, // the same name: the dialogues refuse it
        {"A.B/C.D/E", "RAW", "A.B/C.D/E.RAW"},
        {"/ABS.1/X.Y.Z", "RAW", "/ABS.1/X.RAW"},
        {"..", "MAP", "..MAP"},
        {"...", "MAP", "..MAP"},
        {"\x84.\x8E", "MAP", "\x84.MAP"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(output_file_name(row.input, row.letters), row.output) << row.input;
}

TEST(extension_dot, in_the_last_component_from_its_second_character) {
    EXPECT_EQ(extension_dot("ROOM.RAW"), 4u);
    EXPECT_EQ(extension_dot("OLD.1/ROOM"), std::string_view::npos);
    EXPECT_EQ(extension_dot("old.1/room.raw"), 10u);
    EXPECT_EQ(extension_dot(".level.map"), 6u);
    EXPECT_EQ(extension_dot("a/.raw"), std::string_view::npos);
    EXPECT_EQ(extension_dot(""), std::string_view::npos);
    EXPECT_EQ(extension_dot("a/"), std::string_view::npos);
    EXPECT_EQ(extension_dot("a/b."), 3u);
}

TEST_F(file_names, the_output_path_beside_the_input_keeps_its_first_part_and_case) {
    make_folder("x");
    const struct {
        const char* input;
        const char* letters;
        const char* output;
    } rows[] = {
        {"room.raw", "MAP", "room.map"},
        // The first part ends at the file name's extension dot, and its case follows the text
        // after that dot, or the file name without one.
        {"old.1/room.raw", "MAP", "old.1/room.map"},
        {".level.map", "RAW", ".level.raw"},
        {"./room.raw", "MAP", "./room.map"},
        {"x/../room", "MAP", "x/../room.map"},
        {"old.1/Room", "MAP", "old.1/Room.MAP"},
        {"OLD.1/room", "MAP", "OLD.1/room.map"},
        {".raw", "MAP", ".raw.map"},
        {"Scene.v2.raw", "MAP", "Scene.map"},
        {"a.b/room", "MAP", "a.b/room.map"},
        {"room.1", "MAP", "room.MAP"},
        {"room.", "RAW", "room.RAW"}, // nothing after the dot has a small letter
        {"caf\xC3\xA9.\xC3\xA9", "MAP", "caf\xC3\xA9.map"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(output_path_beside(row.input, row.letters), row.output) << row.input;
}

TEST_F(file_names, an_output_that_reaches_the_input_is_refused_by_name) {
    const struct {
        const char* what;
        const char* typed;
        bool refused;
    } rows[] = {
        {"a hard link", "ROOM.RAW", true},    {"a symbolic link", "SOFT.RAW", true},
        {"the same name", "LEVEL.MAP", true}, {"a link through a folder", "DIRLINK/DEEP.RAW", true},
        {"another file", "OTHER.RAW", false},
    };
    write_file("room.raw", "x\r\n");
    write_file("other.raw", "x\r\n");
    write_file("level.map", "x\r\n");
    ASSERT_EQ(link("room.raw", "room.map"), 0);
    write_file("soft.raw", "y\r\n");
    make_link("soft.raw", "soft.map");
    make_folder("sub");
    make_link("sub", "dirlink");
    write_file("sub/deep.raw", "z\r\n");
    make_link("../sub/deep.raw", "sub/deep.map");
    for (const auto& row : rows) {
        conversion_file input = find_input_file(row.typed, ".RAW");
        ASSERT_FALSE(input.refused) << row.what;
        EXPECT_EQ(choose_output_file(input, "MAP").refused, row.refused) << row.what;
    }
}

TEST_F(file_names, long_names_are_used_whole) {
    // Two names that agree in their first 240 characters are two files.
    std::string stem(240, 'a');
    make_folder(std::string(200, 'd'));
    std::string inner = std::string(200, 'd') + "/" + stem;
    write_file(inner + "x.raw", "input\r\n");
    std::string typed = upper_case(inner);
    ASSERT_GT(typed.size(), 240u);
    EXPECT_TRUE(file_exists(typed + "X.RAW"));
    EXPECT_FALSE(file_exists(typed + "Y.RAW"));
    EXPECT_TRUE(file_exists(typed + "?.RAW"));

    EXPECT_EQ(convert_in_place(typed + "X.RAW", "MAP"), inner + "x.map");
    EXPECT_EQ(read_file(inner + "x.raw"), "input\r\n");

    // A component longer than the system allows names nothing, without harm.
    EXPECT_FALSE(file_exists(std::string(300, 'A')));
    EXPECT_FALSE(file_exists(std::string(300, 'A') + "*"));
}

} // namespace
