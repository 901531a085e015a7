// brush2tri at a real terminal (tmux): the answer typed, the screen as a person sees it.
#include "brush2tri_run.hpp"
#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs brush2tri in the folder with the answer typed, then shows its exit status right behind
// its last output and whether the terminal's modes came back, and gives the pane's rows.
std::vector<std::string> typed_run(const std::string& folder, const std::string& answer) {
    std::string command = "before=$(stty -g); '" + std::string(brush2tri_program) +
                          "'; echo \"status=$?\"; [ \"$before\" = \"$(stty -g)\" ] && "
                          "echo 'modes kept'; read finish";
    tmux_session session(command, 80, 12, folder);
    EXPECT_TRUE(tmux_wait_for_text(session, " Input MAP file:")) << tmux_capture(session);
    tmux_send_text(session, answer);
    tmux_send_keys(session, {"Enter"});
    EXPECT_TRUE(tmux_wait_for_text(session, "modes kept")) << tmux_capture(session);
    std::vector<std::string> rows;
    std::istringstream pane(tmux_capture(session));
    for (std::string row; std::getline(pane, row);) rows.push_back(row);
    tmux_send_keys(session, {"Enter"});
    EXPECT_EQ(tmux_wait_for_end(session), 0);
    return rows;
}

// The MAP file tri2brush writes ends with a NUL, read as an empty last line: the run ends
// normally.
TEST(brush2tri_terminal, a_tri2brush_map_converts_to_its_end) {
    temp_dir dir;
    write_file(dir.file("room.map"), read_file(std::string(examples_dir) + "/ROOM.MAP"));
    std::vector<std::string> rows = typed_run(dir.path, "room");
    std::vector<std::string> expected = {" Input MAP file: room", "Output RAW file: ROOM.RAW",
                                         "Converting...", "status=0", "modes kept"};
    ASSERT_GE(rows.size(), expected.size());
    rows.resize(expected.size());
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(read_file(dir.file("room.raw")),
              crlf_lines({"Brush0", "0 0 0 64 0 0 64 64 0", "-16 8 0 48 8 0 48 72 0", "Brush1",
                          "0 64 0 64 64 0 64 64 32"}));
}

// The error stop is written at the cursor, right after "Converting...", then a line break and
// the cause on a line of its own, so the shell's next output starts a line.
TEST(brush2tri_terminal, an_error_stop_ends_its_lines) {
    temp_dir dir;
    write_file(dir.file("room.map"), crlf_lines({"{", "\"classname\" \"worldspawn\"", "}", "{"}));
    std::vector<std::string> rows = typed_run(dir.path, "room");
    std::vector<std::string> expected = {
        " Input MAP file: room",
        "Output RAW file: ROOM.RAW",
        "Converting...",
        "VORTALINE Runtime Error  062",
        "brush2tri: room.map: read past its end after a \"{\" on its last line",
        "status=62",
        "modes kept"};
    ASSERT_GE(rows.size(), expected.size());
    rows.resize(expected.size());
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(read_file(dir.file("room.raw")), "");
}

TEST(brush2tri_terminal, a_refusal_shows_the_square) {
    temp_dir dir;
    write_file(dir.file("level.raw"), "Floor\r\n");
    std::vector<std::string> rows = typed_run(dir.path, "level.raw");
    std::vector<std::string> expected = {
        " Input MAP file: level.raw", "\u25A0 Filenames must differ.",
        "brush2tri: level.raw: the input and the output are one file", "status=1"};
    ASSERT_GE(rows.size(), expected.size());
    rows.resize(expected.size());
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(read_file(dir.file("level.raw")), "Floor\r\n");
}

} // namespace
