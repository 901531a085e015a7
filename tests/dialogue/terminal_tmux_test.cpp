// What a person sees: the console driver in a real terminal emulator (tmux), typed into with
// the keys of a keyboard, its screen read back row by row.
#include "test_files.hpp"
#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <termios.h>
#include <unistd.h>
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
           "else echo 'modes changed'; fi; stty -a; echo '[stty done]'; read finish";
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

bool has_word(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    for (std::string each; in >> each;)
        if (each == word) return true;
    return false;
}

// The terminal is as it was: the shell found the same modes, stty shows a cooked terminal, and
// the cursor is visible again. Then the shell is let go. stty writes its rows one by one: the
// screen is read once the row after them is there.
void expect_terminal_back(const tmux_session& session) {
    ASSERT_TRUE(tmux_wait_for_last_row(session, "[stty done]")) << tmux_capture(session);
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
    tmux_expect_first_rows(
        session,
        {square + " Converter", " Input RAW file: room" + square + e_acute, "[done]", "status=0"});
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
    tmux_expect_first_rows(
        session, {" Input RAW file: abcdefghijabc", "defghijabcdefghijabcdefghijabc", "defghij"});

    // Editing at the start redraws all three rows in place.
    tmux_send_keys(session, {"Home", "X"});
    ASSERT_TRUE(tmux_wait_for_text(session, "file: Xabcdefghijab\n")) << tmux_capture(session);
    tmux_send_keys(session, {"End", "Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=0")) << tmux_capture(session);
    tmux_expect_first_rows(session,
                           {" Input RAW file: Xabcdefghijab", "cdefghijabcdefghijabcdefghijab",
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
    tmux_expect_first_rows(session, {"[first]", " Input RAW file: abcdefghijklm", "", ""});
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "status=0")) << tmux_capture(session);
    tmux_expect_first_rows(session,
                           {"[first]", " Input RAW file: abcdefghijklm", "[done]", "status=0"});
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
    tmux_expect_first_rows(session, {" Input RAW file:", "abc", "[done]"});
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
    ASSERT_TRUE(tmux_wait_for_repeats(session, " Input RAW file: ab", 2)) << tmux_capture(session);
    tmux_send_text(session, "c");
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file: abc\n$")) << tmux_capture(session);
    EXPECT_EQ(read_file(folder.file("report")), "line 616263\n");
    EXPECT_EQ(tmux_query(session, "#{cursor_flag}"), "1");
}

// The rows that text fills when it wraps at width, as a capture shows them: without the spaces
// at their ends.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < text.size(); at += width) {
        std::string row = text.substr(at, width);
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

// Exactly the prompt and the line after the rows above, wrapped at width; after a prompt that
// ends at the right edge the line begins on the row below it.
std::vector<std::string> prompt_and_line(const std::vector<std::string>& above,
                                         const std::string& prompt, const std::string& line,
                                         int width) {
    std::size_t columns = static_cast<std::size_t>(width);
    std::vector<std::string> rows = above;
    bool prompt_fills_its_row = prompt.size() % columns == 0;
    for (const std::string& row : wrapped(prompt_fills_its_row ? prompt : prompt + line, columns))
        rows.push_back(row);
    if (prompt_fills_its_row)
        for (const std::string& row : wrapped(line, columns)) rows.push_back(row);
    return rows;
}

// Waits until the pane, its scrolled-off rows first, shows just these rows and empty ones.
bool wait_for_screen(const tmux_session& session, const std::vector<std::string>& expected) {
    double deadline = now_seconds() + 60;
    for (;;) {
        std::vector<std::string> shown = tmux_rows(tmux_capture(session));
        while (!shown.empty() && shown.back().empty()) shown.pop_back();
        if (shown == expected) return true;
        if (now_seconds() > deadline) return false;
        timespec t{0, 50 * 1000 * 1000};
        nanosleep(&t, nullptr);
    }
}

// How often text stands in the file.
int count_in_file(const std::string& path, const std::string& text) {
    std::string bytes = read_file(path);
    int count = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        ++count;
    return count;
}

TEST(TerminalTmux, AResizeWhileEditingDrawsThePromptAndTheLineAtTheNewWidth) {
    struct resize_case {
        const char* what;
        int width;                // the pane's width while typing
        std::size_t typed;        // how many x are typed
        std::vector<int> resizes; // the widths it is given then, one after the other
    };
    const resize_case cases[] = {
        {"narrower: more rows than were drawn", 80, 100, {40}},
        {"wider: fewer rows", 40, 100, {80}},
        {"the end at the right edge before and after", 80, 62, {40}},
        {"a prompt that filled its row", 17, 30, {40}},
        {"the prompt comes to fill its row", 40, 30, {17}},
        {"several sizes in a row", 50, 120, {33, 71, 26}},
    };
    const std::string prompt = " Input RAW file: ";
    // Rows above the prompt, as a shell's are: a terminal that needs more rows for the line at
    // its new width keeps the cursor's row and moves the rows above up, into its history when
    // they reach the top, and no program can take them back from there.
    std::vector<std::string> above, ops;
    for (int k = 1; k <= 8; ++k) above.push_back("[above " + std::to_string(k) + "]");
    for (const std::string& row : above) ops.insert(ops.end(), {"line", row});
    ops.insert(ops.end(), {"print", prompt, "edit", "255", "line", "[done]"});
    for (const resize_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir folder;
        tmux_session session(command(ops, folder.file("report")), c.width, 20, folder.path);
        std::string bytes = folder.file("bytes");
        tmux_pipe_output(session, bytes);
        ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
        std::string typed(c.typed, 'x');
        tmux_send_text(session, typed);
        ASSERT_TRUE(wait_for_screen(session, prompt_and_line(above, prompt, typed, c.width)))
            << tmux_capture(session);
        int width = c.width;
        for (int new_width : c.resizes) {
            SCOPED_TRACE(new_width);
            // Each resize is drawn for before the next: the drawing for one width must not
            // reach a terminal that has another already.
            int drawn = count_in_file(bytes, prompt);
            tmux_resize(session, new_width, 20);
            width = new_width;
            double deadline = now_seconds() + 60;
            while (count_in_file(bytes, prompt) == drawn) {
                ASSERT_LT(now_seconds(), deadline) << "not drawn anew";
                timespec t{0, 20 * 1000 * 1000};
                nanosleep(&t, nullptr);
            }
            EXPECT_TRUE(wait_for_screen(session, prompt_and_line(above, prompt, typed, width)))
                << tmux_capture(session);
        }
        tmux_send_keys(session, {"Escape"});
        ASSERT_TRUE(wait_until_gone(session, "xxxxx")) << tmux_capture(session);
        tmux_send_text(session, "room");
        EXPECT_TRUE(wait_for_screen(session, prompt_and_line(above, prompt, "room", width)))
            << tmux_capture(session);
        tmux_send_keys(session, {"Enter"});
        ASSERT_TRUE(tmux_wait_for_text(session, "status=0")) << tmux_capture(session);
        EXPECT_EQ(read_file(folder.file("report")), "line 726F6F6D\n");
        // Wide again, so that the words of stty -a stand on their rows.
        tmux_resize(session, 100, 20);
        expect_terminal_back(session);
    }
}

// The modes of the pane's terminal, as the program in it has them.
termios pane_modes(const tmux_session& session) {
    termios modes{};
    int fd = open(tmux_query(session, "#{pane_tty}").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(tcgetattr(fd, &modes), 0);
    close(fd);
    return modes;
}

TEST(TerminalTmux, StoppedByTheTerminalForInputOrOutputAndBroughtBackWithFg) {
    for (int number : {SIGTTIN, SIGTTOU}) {
        SCOPED_TRACE(strsignal(number));
        temp_dir folder;
        write_file(folder.file("room.raw"), "floor\n1 2 3 4 5 6 7 8 9\n");
        // A shell with job control that leaves the terminal as a stopped job left it (bash
        // would put its own modes back), so that stty shows what the program did.
        tmux_session session("PS1='$ ' ENV= dash -i", 60, 14, folder.path);
        ASSERT_TRUE(tmux_wait_for_text(session, "$")) << tmux_capture(session);
        tmux_send_text(session, shell_word(TRI2BRUSH_PATH));
        tmux_send_keys(session, {"Enter"});
        ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
        tmux_send_text(session, "ro");
        ASSERT_TRUE(tmux_wait_for_text(session, "file: ro")) << tmux_capture(session);
        int program = tmux_pane_program(session);
        ASSERT_GT(program, 0);

        ASSERT_EQ(kill(program, number), 0);
        ASSERT_TRUE(tmux_wait_for_text(session, "Stopped")) << tmux_capture(session);
        EXPECT_EQ(tmux_query(session, "#{cursor_flag}"), "1");
        tmux_send_text(session, "stty -a");
        tmux_send_keys(session, {"Enter"});
        // stty writes its rows one by one: the screen is read once the shell's prompt follows.
        ASSERT_TRUE(tmux_wait_for_text(session, "speed")) << tmux_capture(session);
        ASSERT_TRUE(tmux_wait_for_last_row(session, "$")) << tmux_capture(session);
        std::string screen = tmux_capture(session);
        for (const char* flag : {"icanon", "echo", "isig", "icrnl"}) {
            EXPECT_TRUE(has_word(screen, flag)) << flag << "\n" << screen;
            EXPECT_FALSE(has_word(screen, std::string("-") + flag)) << flag << "\n" << screen;
        }

        tmux_send_text(session, "fg");
        tmux_send_keys(session, {"Enter"});
        // The prompt and the line come again below the shell's words, in raw mode.
        ASSERT_TRUE(tmux_wait_for_repeats(session, " Input RAW file: ro", 2))
            << tmux_capture(session);
        termios modes = pane_modes(session);
        EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(tmux_query(session, "#{cursor_flag}"), "0");
        // Left moves in the line: the keys are the editor's again.
        tmux_send_text(session, "m.raw");
        tmux_send_keys(session, {"Left", "Left", "Left", "Left", "Left", "o", "End", "Enter"});
        ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file: room.raw\nMake even?"))
            << tmux_capture(session);
        tmux_send_text(session, "y");
        tmux_send_keys(session, {"Enter"});
        // The one triangle is no solid: warnings, then the shell's prompt on the last row.
        ASSERT_TRUE(tmux_wait_for_text(session, "Converting...")) << tmux_capture(session);
        ASSERT_TRUE(tmux_wait_for_last_row(session, "$")) << tmux_capture(session);
        EXPECT_TRUE(path_exists(folder.file("room.map")));
        EXPECT_EQ(tmux_query(session, "#{cursor_flag}"), "1");
    }
}

} // namespace
