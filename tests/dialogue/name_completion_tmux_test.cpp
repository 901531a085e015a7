// Tab at a real terminal (tmux): both programs in a folder of rooms, the name completed as it is
// typed, the listing under the line, and Tab where no file name is asked for.
#include "name_completion.hpp"
#include "program_run.hpp"
#include "test_files.hpp"
#include "tmux_session.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The program, then its exit status and whether the terminal's modes came back; then the shell
// waits for Enter so that the pane can still be read.
std::string command(const char* program) {
    return "before=$(stty -g); '" + std::string(program) +
           "'; echo \"status=$?\"; [ \"$before\" = \"$(stty -g)\" ] && echo 'modes kept'; "
           "read finish";
}

// The folder of the tests: two rooms whose names differ in case, a folder of rooms and a hidden
// room.
void make_rooms(const temp_dir& folder) {
    write_file(folder.file("room.raw"), "floor\n1 2 3 4 5 6 7 8 9\n");
    write_file(folder.file("Room2.RAW"), "floor\n1 2 3 4 5 6 7 8 9\n");
    ASSERT_EQ(mkdir(folder.file("rooms").c_str(), 0755), 0);
    write_file(folder.file("rooms/inner.raw"), "floor\n1 2 3 4 5 6 7 8 9\n");
    write_file(folder.file(".hidden.raw"), "floor\n1 2 3 4 5 6 7 8 9\n");
}

// Text typed as it is, or keys by their tmux names.
struct typing {
    std::string text;
    std::vector<std::string> keys = {};
};

struct tab_case {
    const char* what;
    const char* program;
    std::vector<typing> typed;      // at the first prompt
    std::vector<std::string> shown; // the first rows of the pane afterwards
    std::string after_enter;        // what the pane shows once Enter is pressed
};

const std::string prompt = " Input RAW file: ";
const std::string listing = "room.raw   Room2.RAW  rooms/";

TEST(name_completion_tmux, tab_at_the_file_name_prompt) {
    const tab_case cases[] = {
        // clang-format off
        {"one candidate completes", tri2brush_program, {{"room."}, {"", {"Tab"}}}, {prompt + "room.raw"}, "Make even?"},
        {"several complete their common part", tri2brush_program, {{"r"}, {"", {"Tab"}}}, {prompt + "room"}, "Make even?"},
        {"a second Tab lists them and draws the line again", tri2brush_program, {{"room"}, {"", {"Tab", "Tab"}}}, {prompt + "room", listing, prompt + "room", ""}, "Make even?"},
        {"the listing comes on the Tab after the one that added nothing", tri2brush_program, {{"r"}, {"", {"Tab", "Tab", "Tab"}}}, {prompt + "room", listing, prompt + "room", ""}, "Make even?"},
        {"typing goes on in the line drawn again", tri2brush_program, {{"room"}, {"", {"Tab", "Tab"}}, {"2"}, {"", {"Tab"}}}, {prompt + "room", listing, prompt + "room2.RAW", ""}, "Make even?"},
        {"a folder, then a name inside it", tri2brush_program, {{"rooms"}, {"", {"Tab"}}, {"", {"Tab"}}}, {prompt + "rooms/inner.raw"}, "Make even?"},
        {"a folder in another case", tri2brush_program, {{"ROOMS/I"}, {"", {"Tab"}}}, {prompt + "ROOMS/Inner.raw"}, "Make even?"},
        {"a dot name when a dot is typed", tri2brush_program, {{".h"}, {"", {"Tab"}}}, {prompt + ".hidden.raw"}, "Make even?"},
        // With .hidden.raw among them the names would share nothing.
        {"no dot name otherwise", tri2brush_program, {{"", {"Tab"}}}, {prompt + "room"}, "Make even?"},
        {"in another case than typed", tri2brush_program, {{"ROOM2"}, {"", {"Tab"}}}, {prompt + "ROOM2.RAW"}, "Make even?"},
        {"the rest spelled as the file is", tri2brush_program, {{"rOOm."}, {"", {"Tab"}}}, {prompt + "rOOm.raw"}, "Make even?"},
        // A key typed after the Tabs shows that they have been read.
        {"Tab in the middle of the line does nothing", tri2brush_program, {{"room."}, {"", {"Left", "Tab", "Tab"}}, {"!"}}, {prompt + "room!.", ""}, "No input file."},
        {"a comma stops completion", tri2brush_program, {{"y,room."}, {"", {"Tab", "Tab"}}, {"!"}}, {prompt + "y,room.!", ""}, "No input file."},
        {"brush2tri completes as well", brush2tri_program, {{"lev"}, {"", {"Tab"}}}, {" Input MAP file: level.map"}, "Output RAW file: LEVEL.RAW"},
        // clang-format on
    };
    for (const tab_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir folder;
        make_rooms(folder);
        if (c.program == brush2tri_program) write_file(folder.file("level.map"), "{\n}\n");
        tmux_session session(command(c.program), 60, 14, folder.path);
        ASSERT_TRUE(tmux_wait_for_text(session, "file:")) << tmux_capture(session);
        for (const typing& t : c.typed) {
            if (!t.text.empty()) tmux_send_text(session, t.text);
            if (!t.keys.empty()) tmux_send_keys(session, t.keys);
        }
        EXPECT_TRUE(tmux_wait_for_first_rows(session, c.shown)) << tmux_capture(session);
        tmux_send_keys(session, {"Enter"});
        EXPECT_TRUE(tmux_wait_for_text(session, c.after_enter)) << tmux_capture(session);
    }
}

TEST(name_completion_tmux, a_completion_past_255_characters_beeps_and_changes_nothing) {
    // A name of 204 characters after leading spaces: 51 spaces make exactly 255, 52 one more.
    const std::string long_name = std::string(200, 'l') + ".raw";
    for (int spaces : {51, 52}) {
        SCOPED_TRACE(spaces);
        temp_dir folder;
        write_file(folder.file(long_name), "floor\n1 2 3 4 5 6 7 8 9\n");
        tmux_session session(command(tri2brush_program), 60, 14, folder.path);
        ASSERT_TRUE(tmux_wait_for_text(session, "file:")) << tmux_capture(session);
        tmux_send_text(session, std::string(static_cast<std::size_t>(spaces), ' ') + "lll");
        tmux_send_keys(session, {"Tab", "Enter"});
        // The name is found only when it was completed.
        EXPECT_TRUE(tmux_wait_for_text(session, spaces == 51 ? "Make even?" : "No input file."))
            << tmux_capture(session);
    }
}

TEST(name_completion_tmux, tab_at_the_option_questions_is_ignored) {
    temp_dir folder;
    make_rooms(folder);
    tmux_session session(command(tri2brush_program), 60, 14, folder.path);
    ASSERT_TRUE(tmux_wait_for_text(session, "file:")) << tmux_capture(session);
    tmux_send_text(session, "room.raw");
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "Make even?")) << tmux_capture(session);
    // Files beginning with "r" are there: a Tab that completed would show it.
    tmux_send_keys(session, {"Tab", "Tab", "r", "Tab", "Tab", "!"});
    ASSERT_TRUE(tmux_wait_for_first_rows(session, {prompt + "room.raw", "Make even? r!", ""}))
        << tmux_capture(session);
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "Keep decimal points?")) << tmux_capture(session);
    tmux_send_keys(session, {"Tab", "y", "Tab", "Tab", "Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "modes kept")) << tmux_capture(session);
    // The one triangle of room.raw is flat and no solid, and the program says so.
    std::vector<std::string> rows = {prompt + "room.raw", "Make even? r!", "Keep decimal points? y",
                                     "Output MAP file: ROOM.MAP", "Converting..."};
    for (const std::string& row : terminal_rows(
             flat_warning(1, 2, "room.raw") + few_planes_warning(1, 1, "floor", "room.raw"), 60))
        rows.push_back(row);
    rows.push_back("status=0");
    rows.push_back("modes kept");
    EXPECT_TRUE(tmux_wait_for_first_rows(session, rows)) << tmux_capture(session);
    EXPECT_TRUE(path_exists(folder.file("room.map")));
}

TEST(name_completion_tmux, a_listing_of_more_than_100_names_is_shown_when_asked_for) {
    struct listing_case {
        const char* what;
        int names;                    // room1.raw, room2.raw and so on
        std::vector<std::string> key; // the answer to the question, when one is asked
        bool listed;
    };
    const listing_case cases[] = {
        {"y lists them", 150, {"y"}, true},       {"so does Space", 150, {"Space"}, true},
        {"n does not", 150, {"n"}, false},        {"nor does Esc", 150, {"Escape"}, false},
        {"nor any other key", 150, {"x"}, false}, {"up to 100 without a question", 50, {}, true},
    };
    for (const listing_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir folder;
        std::vector<std::string> names;
        for (int k = 1; k <= c.names; ++k) {
            names.push_back("room" + std::to_string(k) + ".raw");
            write_file(folder.file(names.back()), "floor\n1 2 3 4 5 6 7 8 9\n");
        }
        std::sort(names.begin(), names.end());
        tmux_session session(command(tri2brush_program), 60, 14, folder.path);
        ASSERT_TRUE(tmux_wait_for_text(session, "file:")) << tmux_capture(session);
        // They share no more than "room": the first Tab beeps, the second lists or asks.
        tmux_send_text(session, "room");
        tmux_send_keys(session, {"Tab", "Tab"});
        const std::string question =
            "Display all " + std::to_string(c.names) + " possibilities? (y or n)";
        std::vector<std::string> expected{prompt + "room"};
        if (!c.key.empty()) {
            ASSERT_TRUE(tmux_wait_for_first_rows(session, {prompt + "room", question, ""}))
                << tmux_capture(session);
            tmux_send_keys(session, c.key);
            expected.push_back(question);
        }
        if (c.listed)
            for (const std::string& row : listing_rows(names, 60)) expected.push_back(row);
        expected.insert(expected.end(), {prompt + "room", ""});
        EXPECT_TRUE(tmux_wait_for_first_rows(session, expected)) << tmux_capture(session);
        // The line is the editor's again: typing goes on in it.
        tmux_send_text(session, "7.raw");
        tmux_send_keys(session, {"Enter"});
        EXPECT_TRUE(tmux_wait_for_text(session, "Make even?")) << tmux_capture(session);
    }
}

} // namespace
