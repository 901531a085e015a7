// tri2brush at a real terminal (tmux): the whole dialogue typed with the keys of a keyboard.
#include "program_run.hpp"
#include "test_files.hpp"
#include "tmux_session.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The program in the folder with the arguments (shell words), then what the shell sees
// afterwards; the shell then waits for Enter so that the pane can still be read.
std::string command(const std::string& arguments = "") {
    return "before=$(stty -g); '"s + tri2brush_program + "' " + arguments +
           "; echo \"status=$?\"; if [ \"$before\" = \"$(stty -g)\" ]; then echo 'modes kept'; "
           "else echo 'modes changed'; fi; read finish";
}

// The rows of the dialogue, the warning of the one triangle of room.raw under them, and what the
// shell writes after the program.
std::vector<std::string> rows_with_warning(std::vector<std::string> rows) {
    for (const std::string& row : terminal_rows(few_planes_warning(1, 1, "Floor", "room.raw"), 60))
        rows.push_back(row);
    rows.push_back("status=0");
    rows.push_back("modes kept");
    return rows;
}

void finish(const tmux_session& session) {
    tmux_send_keys(session, {"Enter"});
    EXPECT_EQ(tmux_wait_for_end(session), 0) << tmux_capture(session);
}

TEST(tri2brush_terminal, the_whole_dialogue_typed) {
    temp_dir dir;
    write_file(dir.file("room.raw"), "Floor\r\n7 2.25 -7 8 3.4 3.6 -1 2.5 0\r\n");
    tmux_session session(command(), 60, 14, dir.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);

    // A slip mended with Backspace, and Ctrl+C, which neither stops the program nor types.
    tmux_send_text(session, "roon");
    tmux_send_keys(session, {"BSpace", "m", "C-c"});
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file: room")) << tmux_capture(session);
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "Make even?")) << tmux_capture(session);
    tmux_send_keys(session, {"n", "Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "Keep decimal points?")) << tmux_capture(session);
    // Esc clears what was typed so far. A key right behind it would be taken for the rest of an
    // escape sequence, so the next one waits for the cleared line, as a person would.
    tmux_send_text(session, "no");
    ASSERT_TRUE(tmux_wait_for_text(session, "Keep decimal points? no")) << tmux_capture(session);
    tmux_send_keys(session, {"Escape"});
    ASSERT_TRUE(tmux_wait_for_text(session, "Keep decimal points?\n")) << tmux_capture(session);
    tmux_send_text(session, "yes");
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=")) << tmux_capture(session);

    tmux_expect_first_rows(
        session,
        rows_with_warning({" Input RAW file: room", "Make even? n", "Keep decimal points? yes",
                           "Output MAP file: ROOM.MAP", "Converting..."}));
    EXPECT_EQ(read_file(dir.file("room.map")),
              "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"textures.wad\"\r\n{\r\n"
              "// Brush name -- 'Floor' //\r\n"
              "( 7 2.25 -7 ) ( 8 3.4 3.6 ) ( -1 2.5 0 ) sky1 0 0 0 1.000000 1.000000\r\n"
              "}\r\n}\r\n");
    finish(session);
}

TEST(tri2brush_terminal, a_refusal_shows_the_square_and_an_answer_after_a_comma_is_not_echoed) {
    temp_dir dir;
    write_file(dir.file("ROOM.MAP"), "{\r\n}\r\n");
    tmux_session session(command(), 60, 14, dir.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
    tmux_send_text(session, "room.map,y");
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=")) << tmux_capture(session);
    tmux_expect_first_rows(session, {" Input RAW file: room.map,y", "\u25A0 Filenames must differ.",
                                     "tri2brush: ROOM.MAP: the input and the output are one file",
                                     "status=1", "modes kept"});
    finish(session);

    write_file(dir.file("ROOM.RAW"), "Wall\r\n");
    tmux_session second(command(), 60, 14, dir.path);
    ASSERT_TRUE(tmux_wait_for_text(second, " Input RAW file:")) << tmux_capture(second);
    tmux_send_text(second, "room,y");
    tmux_send_keys(second, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(second, "status=")) << tmux_capture(second);
    tmux_expect_first_rows(second,
                           {" Input RAW file: room,y", "Make even? Output MAP file: ROOM.MAP",
                            "Converting...", "status=0", "modes kept"});
    finish(second);
}

// An argument answers the first question as a piped line would, and the line editor takes the
// questions that are left.
TEST(tri2brush_terminal, an_argument_answers_the_first_question_and_the_editor_the_rest) {
    temp_dir dir;
    write_file(dir.file("room.raw"), "Floor\r\n7 2.25 -7 8 3.4 3.6 -1 2.5 0\r\n");
    tmux_session session(command("room"), 60, 14, dir.path);
    // The editor waits after the prompt: the reverse-video space at the editing position.
    double deadline = now_seconds() + 60;
    while (tmux_capture(session, true).find("Make even? \x1b[7m ") == std::string::npos) {
        ASSERT_LT(now_seconds(), deadline) << visible_bytes(tmux_capture(session, true));
        timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    tmux_expect_first_rows(session, {" Input RAW file: room", "Make even?"});
    tmux_send_text(session, "yes");
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=")) << tmux_capture(session);
    tmux_expect_first_rows(session,
                           rows_with_warning({" Input RAW file: room", "Make even? yes",
                                              "Output MAP file: ROOM.MAP", "Converting..."}));
    EXPECT_EQ(read_file(dir.file("room.map")),
              "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"textures.wad\"\r\n{\r\n"
              "// Brush name -- 'Floor' //\r\n"
              "( 6 2 -6 ) ( 8 2 4 ) ( 0 2 0 ) sky1 0 0 0 1.000000 1.000000\r\n"
              "}\r\n}\r\n");
    finish(session);
}

} // namespace
