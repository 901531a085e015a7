// What a person sees: the console driver in a real terminal emulator (tmux), typed into with
// the keys of a keyboard, its screen read back row by row.
#include "test_files.hpp"
#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* console_driver = CONSOLE_DRIVER_PATH;

std::string shell_word(std::string_view word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The driver with the operations, and around it the shell's look at the terminal's modes
// before and after, its exit status, and the modes as stty shows them; then the shell waits for
// Enter, so that the pane is still alive when it is looked at.
std::string command(const std::vector<std::string>& ops, const std::string& errors_to = "") {
    std::string run = shell_word(console_driver);
    for (const std::string& op : ops) run += " " + shell_word(op);
    if (!errors_to.empty()) run += " 2>" + shell_word(errors_to);
    return "before=$(stty -g); " + run +
           "; echo \"status=$?\"; if [ \"$before\" = \"$(stty -g)\" ]; then echo 'modes kept'; "
           "else echo 'modes changed'; fi; stty -a; read finish";
}

bool wait_until_gone(const tmux_session& session, std::string_view text) {
    double deadline = now_seconds() + 60;
    while (tmux_capture(session).find(text) != std::string::npos) {
        if (now_seconds() > deadline) return false;
        timespec t{0, 50 * 1000 * 1000};
        nanosleep(&t, nullptr);
    }
    return true;
}

bool wait_for_attributes(const tmux_session& session, std::string_view text) {
    double deadline = now_seconds() + 60;
    while (tmux_capture(session, true).find(text) == std::string::npos) {
        if (now_seconds() > deadline) return false;
        timespec t{0, 50 * 1000 * 1000};
        nanosleep(&t, nullptr);
    }
    return true;
}

// The first rows of the pane are these.
void expect_first_rows(const tmux_session& session, const std::vector<std::string>& expected) {
    std::string screen = tmux_capture(session);
    std::vector<std::string> shown = tmux_rows(screen);
    ASSERT_GE(shown.size(), expected.size()) << screen;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(shown[i], expected[i]) << "row " << i << " of\n" << screen;
}

bool has_word(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    for (std::string each; in >> each;)
        if (each == word) return true;
    return false;
}

// The terminal is as it was: the shell found the same modes, stty shows a cooked terminal, and
// the cursor is visible again. Then the shell is let go.
void expect_terminal_back(const tmux_session& session) {
    ASSERT_TRUE(tmux_wait_for_text(session, "speed")) << tmux_capture(session);
    std::string screen = tmux_capture(session);
    EXPECT_NE(screen.find("modes kept"), std::string::npos) << screen;
    for (const char* flag : {"icanon", "echo", "isig", "icrnl", "iexten"}) {
        EXPECT_TRUE(has_word(screen, flag)) << flag << "\n" << screen;
        EXPECT_FALSE(has_word(screen, std::string("-") + flag)) << flag << "\n" << screen;
    }
    EXPECT_EQ(tmux_query(session, "#{cursor_flag}"), "1");
    tmux_send_keys(session, {"Enter"});
    EXPECT_EQ(tmux_wait_for_end(session), 0) << tmux_capture(session);
}

const std::string square = "\xE2\x96\xA0"; // U+25A0, code page 437's 0xFE
const std::string e_acute = "\xC3\xA9";

TEST(TerminalTmux, PromptTypedTextAndTheHighlight) {
    temp_dir folder;
    tmux_session session(command({"line", "\\xFE Converter", "print", " Input RAW file: ", "edit",
                                  "255", "line", "[done]"},
                                 folder.file("report")),
                         60, 14, folder.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
    tmux_send_text(session, "room" + square + e_acute);
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file: room" + square + e_acute))
        << tmux_capture(session);
    // The position at the end is a reverse-video space; the real cursor is hidden meanwhile.
    ASSERT_TRUE(wait_for_attributes(session, e_acute + "\x1b[7m ")) << tmux_capture(session, true);
    EXPECT_EQ(tmux_query(session, "#{cursor_flag}"), "0");
    tmux_send_keys(session, {"Left", "Left"});
    ASSERT_TRUE(wait_for_attributes(session, "room\x1b[7m" + square + "\x1b[0m"))
        << tmux_capture(session, true);

    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=0")) << tmux_capture(session);
    expect_first_rows(session, {square + " Converter", " Input RAW file: room" + square + e_acute,
                                "[done]", "status=0"});
    // Drawn once more without the highlight.
    EXPECT_EQ(tmux_capture(session, true).find("\x1b[7m"), std::string::npos);
    expect_terminal_back(session);
    EXPECT_EQ(read_file(folder.file("report")), "line 726F6F6DFE82\n");
}

TEST(TerminalTmux, ALineLongerThanThePaneWraps) {
    temp_dir folder;
    tmux_session session(
        command({"print", " Input RAW file: ", "edit", "255", "line", "[done]"}, "/dev/null"), 30,
        14, folder.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
    std::string typed;
    for (int i = 0; i < 5; ++i) typed += "abcdefghij";
    tmux_send_text(session, typed);
    ASSERT_TRUE(tmux_wait_for_text(session, "defghij\n")) << tmux_capture(session);
    expect_first_rows(
        session, {" Input RAW file: abcdefghijabc", "defghijabcdefghijabcdefghijabc", "defghij"});

    // Editing at the start redraws all three rows in place.
    tmux_send_keys(session, {"Home", "X"});
    ASSERT_TRUE(tmux_wait_for_text(session, "file: Xabcdefghijab\n")) << tmux_capture(session);
    tmux_send_keys(session, {"End", "Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=0")) << tmux_capture(session);
    expect_first_rows(session, {" Input RAW file: Xabcdefghijab", "cdefghijabcdefghijabcdefghijab",
                                "cdefghij", "[done]", "status=0"});
    expect_terminal_back(session);
}

TEST(TerminalTmux, ALineThatEndsAtTheEdge) {
    temp_dir folder;
    tmux_session session(
        command({"line", "[first]", "print", " Input RAW file: ", "edit", "255", "line", "[done]"},
                "/dev/null"),
        30, 14, folder.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
    // 17 + 13 fills the row: the highlighted place after the end is on the next row.
    tmux_send_text(session, "abcdefghijklmn");
    ASSERT_TRUE(tmux_wait_for_text(session, "file: abcdefghijklm\nn")) << tmux_capture(session);
    tmux_send_keys(session, {"BSpace"});
    ASSERT_TRUE(wait_for_attributes(session, "abcdefghijklm\n\x1b[7m "))
        << tmux_capture(session, true);
    tmux_send_keys(session, {"BSpace", "m"});
    ASSERT_TRUE(wait_for_attributes(session, "abcdefghijklm\n\x1b[7m "))
        << tmux_capture(session, true);
    // With the highlight inside, the drawing itself ends at the edge; the next one still starts
    // from the right row.
    tmux_send_keys(session, {"Left"});
    ASSERT_TRUE(wait_for_attributes(session, "abcdefghijkl\x1b[7mm"))
        << tmux_capture(session, true);
    tmux_send_keys(session, {"Right"});
    ASSERT_TRUE(wait_for_attributes(session, "abcdefghijklm\n\x1b[7m "))
        << tmux_capture(session, true);
    expect_first_rows(session, {"[first]", " Input RAW file: abcdefghijklm", "", ""});
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=0")) << tmux_capture(session);
    expect_first_rows(session, {"[first]", " Input RAW file: abcdefghijklm", "[done]", "status=0"});
    expect_terminal_back(session);
}

TEST(TerminalTmux, APromptThatFillsTheRow) {
    temp_dir folder;
    tmux_session session(
        command({"print", " Input RAW file: ", "edit", "255", "line", "[done]"}, "/dev/null"), 17,
        14, folder.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
    tmux_send_text(session, "abc");
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=0")) << tmux_capture(session);
    expect_first_rows(session, {" Input RAW file:", "abc", "[done]"});
}

TEST(TerminalTmux, TheKeysOfAKeyboard) {
    temp_dir folder;
    tmux_session session(command({"print", "> ", "edit", "255", "print", "> ", "edit", "255"},
                                 folder.file("report")),
                         60, 14, folder.path);
    ASSERT_TRUE(tmux_wait_for_text(session, ">")) << tmux_capture(session);
    // abc, Home, x: "xabc"; End, Backspace: "xab"; Left, Delete: "xa"; Insert, Home, Z: "Za".
    tmux_send_keys(session, {"a", "b", "c", "Home", "x", "End", "BSpace", "Left", "DC", "IC",
                             "Home", "Z", "C-Right", "C-c", "Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "> Za\n>")) << tmux_capture(session);
    // Esc clears the line; the key after it must come after the pause that tells it apart.
    tmux_send_keys(session, {"IC", "j", "u", "n", "k"});
    ASSERT_TRUE(tmux_wait_for_text(session, "> junk")) << tmux_capture(session);
    tmux_send_keys(session, {"Escape"});
    ASSERT_TRUE(wait_until_gone(session, "junk")) << tmux_capture(session);
    tmux_send_text(session, e_acute + square);
    tmux_send_keys(session, {"F1", "PageUp", "o", "k", "Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=0")) << tmux_capture(session);
    EXPECT_EQ(read_file(folder.file("report")), "line 5A61\nline 82FE6F6B\n");
    expect_terminal_back(session);
}

TEST(TerminalTmux, AnErrorStopAfterEditing) {
    temp_dir folder;
    tmux_session session(command({"print", " Input RAW file: ", "edit", "255", "print",
                                  "Converting...", "error", "62"}),
                         60, 14, folder.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
    tmux_send_text(session, "ab");
    tmux_send_keys(session, {"Enter"});
    // The message follows the cursor; after it a line break and the cause, so that the shell's
    // next words begin a line of their own.
    ASSERT_TRUE(tmux_wait_for_text(session,
                                   "Converting...VORTALINE Runtime Error  062\n"
                                   "console_driver: read past the end of a file\nstatus=62"))
        << tmux_capture(session);
    expect_terminal_back(session);
}

TEST(TerminalTmux, SignalsWhileEditing) {
    for (int number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        temp_dir folder;
        tmux_session session(
            command({"pidfile", folder.file("pid"), "print", " Input RAW file: ", "edit", "255"},
                    "/dev/null"),
            60, 14, folder.path);
        ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
        tmux_send_text(session, "ab");
        ASSERT_TRUE(tmux_wait_for_text(session, "file: ab")) << tmux_capture(session);
        int pid = std::stoi(read_file(folder.file("pid")));
        ASSERT_EQ(kill(pid, number), 0);
        ASSERT_TRUE(tmux_wait_for_text(session, "status=" + std::to_string(128 + number)))
            << tmux_capture(session);
        expect_terminal_back(session);
    }
}

TEST(TerminalTmux, StoppedAndContinuedFromAShell) {
    // An interactive shell with job control, as a person has it.
    temp_dir folder;
    tmux_session session("HISTFILE= INPUTRC=/dev/null PS1='$ ' bash --norc --noprofile -i", 60, 14,
                         folder.path);
    ASSERT_TRUE(tmux_wait_for_text(session, "$")) << tmux_capture(session);
    // The prompt is written \x20Input so that the shell's echo of the command is not taken for it.
    tmux_send_text(session, shell_word(console_driver) +
                                " pidfile pid print '\\x20Input RAW file: '" +
                                " edit 255 2>report");
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
    tmux_send_text(session, "ab");
    ASSERT_TRUE(tmux_wait_for_text(session, "file: ab")) << tmux_capture(session);
    int pid = std::stoi(read_file(folder.file("pid")));

    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(tmux_wait_for_text(session, "Stopped")) << tmux_capture(session);
    EXPECT_EQ(tmux_query(session, "#{cursor_flag}"), "1");
    tmux_send_text(session, "fg");
    tmux_send_keys(session, {"Enter"});
    // The prompt and the line come again below the shell's words, and typing goes on.
    double deadline = now_seconds() + 60;
    std::string screen;
    for (;;) {
        screen = tmux_capture(session);
        std::size_t first = screen.find(" Input RAW file: ab");
        if (first != std::string::npos &&
            screen.find(" Input RAW file: ab", first + 1) != std::string::npos)
            break;
        ASSERT_LT(now_seconds(), deadline) << screen;
        timespec t{0, 50 * 1000 * 1000};
        nanosleep(&t, nullptr);
    }
    tmux_send_text(session, "c");
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file: abc\n$")) << tmux_capture(session);
    EXPECT_EQ(read_file(folder.file("report")), "line 616263\n");
    EXPECT_EQ(tmux_query(session, "#{cursor_flag}"), "1");
}

} // namespace
