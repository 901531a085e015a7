// Tab completion of file names without a terminal: the candidates a folder offers, their common
// beginning, the listing's columns and what Tab does to a line.
#include "name_completion.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using names = std::vector<std::string>;

// Each test runs in a fresh folder holding the names of a level designer's work: two rooms in
// different cases, a folder of rooms and a hidden file. Names are typed as a user types them.
class name_completion : public in_fresh_folder {
  protected:
    void SetUp() override {
        in_fresh_folder::SetUp();
        write_file("room.raw", "floor\n");
        write_file("Room2.RAW", "floor\n");
        make_folder("rooms");
        write_file("rooms/inner.raw", "floor\n");
        write_file(".hidden.raw", "floor\n");
    }

    static void make_folder(const std::string& path) {
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
    }
    static void make_link(const std::string& target, const std::string& path) {
        ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
    }
};

struct candidates_row {
    std::string path; // code page 437, as typed
    names expected;
};

TEST_F(name_completion, candidates_are_the_entries_that_begin_with_the_typed_part) {
    const candidates_row rows[] = {
        {"ro", {"room.raw", "Room2.RAW", "rooms/"}},
        {"RO", {"room.raw", "Room2.RAW", "rooms/"}},
        {"rOOm2", {"Room2.RAW"}},
        {"room.", {"room.raw"}},
        {"rooms", {"rooms/"}},
        {"", {"room.raw", "Room2.RAW", "rooms/"}},
        {".", {".hidden.raw"}},
        {".HID", {".hidden.raw"}},
        {"h", {}},
        {"x", {}},
        {"room.raw.", {}},
        // The folder part is found as names are found, whatever its case.
        {"rooms/", {"inner.raw"}},
        {"ROOMS/IN", {"inner.raw"}},
        {"./rooms/i", {"inner.raw"}},
        {"rooms/../ro", {"room.raw", "Room2.RAW", "rooms/"}},
        {"rooms//", {"inner.raw"}},
        {"missing/", {}},
        {"room.raw/", {}},
    };
    for (const candidates_row& row : rows)
        EXPECT_EQ(completion_candidates(row.path), row.expected) << row.path;
}

TEST_F(name_completion, only_names_that_can_be_typed_back_are_candidates) {
    write_file("caf\xC3\xA9.raw", "x\n");  // e acute: code page 437 has it
    write_file("\xE2\x82\xAC.raw", "x\n"); // the euro sign: it has not
    write_file("bad\xFF.raw", "x\n");      // not UTF-8: no spelling at all
    write_file("old,room.raw", "x\n");     // a comma would split the answer
    write_file("tab\there.raw", "x\n");    // a control byte
    make_link("room.raw", "link.raw");     // a link to a file counts as the file
    make_link("rooms", "linked");          // and a link to a folder as the folder
    make_link("nowhere.raw", "dangling.raw");
    ASSERT_EQ(mkfifo("pipe.raw", 0644), 0);
    EXPECT_EQ(completion_candidates(""),
              (names{"caf\x82.raw", "link.raw", "linked/", "room.raw", "Room2.RAW", "rooms/"}));
    // A letter of code page 437 is matched in either case.
    EXPECT_EQ(completion_candidates("CAF\x90"), names{"caf\x82.raw"});
}

struct common_row {
    names given;
    std::string expected;
};

TEST(name_completion_parts, the_common_beginning_ignores_case_and_keeps_the_first_spelling) {
    const common_row rows[] = {
        {{"room.raw", "Room2.RAW", "rooms/"}, "room"},
        {{"Room2.RAW", "room.raw"}, "Room"},
        {{"rooms/"}, "rooms/"},
        {{"ROOM.RAW", "room.raw"}, "ROOM.RAW"},
        {{"abc", "xyz"}, ""},
        {{"abc", "ab"}, "ab"},
        {{"\x90t\x90", "\x82T\x82-2"}, "\x90t\x90"},
        {{}, ""},
    };
    for (const common_row& row : rows)
        EXPECT_EQ(common_beginning(row.given), row.expected) << testing::PrintToString(row.given);
}

struct listing_row {
    names given;
    int width;
    names expected;
};

TEST(name_completion_parts, the_listing_fills_columns_down_then_across) {
    const names three = {"room.raw", "Room2.RAW", "rooms/"};
    const names seven = {"a", "bb", "c", "d", "e", "f", "g"};
    const listing_row rows[] = {
        {three, 60, {"room.raw   Room2.RAW  rooms/"}},
        // Three columns of 11 need 33 cells with the spaces after the last, 31 without.
        {three, 33, {"room.raw   Room2.RAW  rooms/"}},
        {three, 32, {"room.raw   rooms/", "Room2.RAW"}},
        {three, 22, {"room.raw   rooms/", "Room2.RAW"}},
        {three, 21, {"room.raw", "Room2.RAW", "rooms/"}},
        {three, 1, {"room.raw", "Room2.RAW", "rooms/"}},
        {three, 0, {"room.raw", "Room2.RAW", "rooms/"}},
        {seven, 12, {"a   d   g", "bb  e", "c   f"}},
        {seven, 80, {"a   bb  c   d   e   f   g"}},
        {{"only"}, 80, {"only"}},
        {{}, 80, {}},
    };
    for (const listing_row& row : rows)
        EXPECT_EQ(listing_rows(row.given, row.width), row.expected)
            << testing::PrintToString(row.given) << " in " << row.width;
}

struct tab_row {
    const char* what;
    std::string line;
    std::size_t max_length;
    bool list_asked;
    std::string expected_line;
    names expected_listed;
    bool expected_beep;
};

TEST_F(name_completion, tab_at_the_end_of_a_line) {
    const names three = {"room.raw", "Room2.RAW", "rooms/"};
    const tab_row rows[] = {
        {"one candidate", "room.", 255, false, "room.raw", {}, false},
        {"one candidate, typed in another case", "ROOM2", 255, false, "ROOM2.RAW", {}, false},
        {"a folder gets its slash", "rooms", 255, false, "rooms/", {}, false},
        {"a name inside the folder", "rooms/", 255, false, "rooms/inner.raw", {}, false},
        {"several: their common part", "r", 255, false, "room", {}, false},
        {"several sharing no more: a beep", "room", 255, false, "room", {}, true},
        {"several sharing no more, listed", "room", 255, true, "room", three, false},
        {"listed only when nothing is added", "r", 255, true, "room", {}, false},
        {"a dot name", ".", 255, false, ".hidden.raw", {}, false},
        {"an empty line: the common part of all", "", 255, true, "room", {}, false},
        {"a name typed whole", "room.raw", 255, false, "room.raw", {}, false},
        {"a name typed whole in another case", "ROOM.RAW", 255, false, "ROOM.RAW", {}, false},
        {"no candidate", "x", 255, false, "x", {}, true},
        {"no candidate, listing asked", "x", 255, true, "x", {}, true},
        {"no such folder", "maps/", 255, true, "maps/", {}, true},
        {"leading spaces stay", "   room.", 255, false, "   room.raw", {}, false},
        {"a comma splits the answer", "room.,y", 255, false, "room.,y", {}, true},
        {"a name after a comma", "y,room.", 255, false, "y,room.", {}, true},
        {"a quoted answer", "\"room.", 255, false, "\"room.", {}, true},
        {"up to the limit", "room.", 8, false, "room.raw", {}, false},
        {"past the limit", "room.", 7, false, "room.", {}, true},
        {"a common part past the limit", "r", 3, false, "r", {}, true},
    };
    for (const tab_row& row : rows) {
        SCOPED_TRACE(row.what);
        completion done = complete_name(row.line, row.max_length, row.list_asked);
        EXPECT_EQ(done.line, row.expected_line);
        EXPECT_EQ(done.listed, row.expected_listed);
        EXPECT_EQ(done.beep, row.expected_beep);
    }
}

TEST_F(name_completion, tab_offers_no_name_the_dialogue_would_read_differently) {
    // The dialogue trims an answer's spaces, and a double quote at its start makes it quoted.
    write_file(" lead.raw", "x\n");
    write_file("trail.raw ", "x\n");
    write_file("\"quoted.raw", "x\n");
    make_folder("space ");
    write_file("space /in.raw", "x\n");
    EXPECT_EQ(complete_name("", 255, true).listed,
              (names{"room.raw", "Room2.RAW", "rooms/", "space /"}));
    // Behind leading spaces a double quote is a character of the name.
    EXPECT_EQ(complete_name(" \"", 255, false).line, " \"quoted.raw");
    EXPECT_EQ(complete_name("tr", 255, false).line, "tr");
    EXPECT_EQ(complete_name("sp", 255, false).line, "space /");
    EXPECT_EQ(complete_name("space /", 255, false).line, "space /in.raw");
}

} // namespace
