// The two programs at a real terminal (tmux) when things go wrong while a line is edited: a
// signal that ends them, keys and pastes that no keyboard sends, a terminal resized under them.
// Whatever happens, the shell finds its terminal in the modes it left it in, and no file has
// been made.
#include "ending_signals.hpp"
#include "program_run.hpp"
#include "test_files.hpp"
#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string shell_word(std::string_view word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The program in the folder, its process id in the file "pid", and around it the shell's look
// at the terminal's modes before and after, the exit status and stty -a; then the shell waits
// for Enter, so that the pane is still there when it is looked at. No core file is written.
std::string command(const char* program) {
    return "ulimit -c 0; before=$(stty -g); sh -c 'echo $$ >pid; exec " + shell_word(program) +
           " 2>/dev/null'; echo \"status=$?\"; if [ \"$before\" = \"$(stty -g)\" ]; then echo "
           "'modes kept'; else echo 'modes changed'; fi; stty -a; echo '[stty done]'; read finish";
}

bool has_word(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    for (std::string each; in >> each;)
        if (each == word) return true;
    return false;
}

// The program ended with status, and the terminal is as the shell left it: the same modes, a
// cooked terminal, a visible cursor. stty writes its rows one by one: the screen is read once
// the row after them is there.
void expect_end_and_terminal_back(const tmux_session& session, int status) {
    ASSERT_TRUE(tmux_wait_for_text(session, "status=" + std::to_string(status)))
        << tmux_capture(session);
    ASSERT_TRUE(tmux_wait_for_last_row(session, "[stty done]")) << tmux_capture(session);
    std::string screen = tmux_capture(session);
    EXPECT_NE(screen.find("modes kept"), std::string::npos) << screen;
    for (const char* flag : {"icanon", "echo", "isig", "icrnl", "ixon"}) {
        EXPECT_TRUE(has_word(screen, flag)) << flag << "\n" << screen;
        EXPECT_FALSE(has_word(screen, std::string("-") + flag)) << flag << "\n" << screen;
    }
    EXPECT_EQ(tmux_query(session, "#{cursor_flag}"), "1");
    tmux_send_keys(session, {"Enter"});
    EXPECT_EQ(tmux_wait_for_end(session), 0) << tmux_capture(session);
}

// The entries of the folder but the pid file.
std::vector<std::string> made_files(const temp_dir& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        if (entry.path().filename() != "pid") names.push_back(entry.path().filename());
    return names;
}

// The pane's rows come without their trailing spaces: a prompt is looked for without them.
std::string shown(std::string_view prompt) {
    while (!prompt.empty() && prompt.back() == ' ') prompt.remove_suffix(1);
    return std::string(prompt);
}

// A prompt of the dialogue, reached by answering the prompts before it.
struct prompt_case {
    const char* program;
    std::string input_name;                                  // made in the folder; "" for none
    std::vector<std::pair<std::string, std::string>> before; // prompts and the lines typed
    const char* prompt;
};

// The prompt is reached, "ab" typed, and the signal sent from outside, or Ctrl+Backslash typed
// for SIGQUIT: the program ends of the signal, the terminal is back as the shell left it, and no
// file is made.
void signal_at_prompt(const prompt_case& p, int number, bool typed = false) {
    SCOPED_TRACE(std::string(p.prompt) + strsignal(number) + (typed ? ", typed" : ""));
    temp_dir folder;
    if (!p.input_name.empty()) write_file(folder.file(p.input_name), "floor\n1 2 3\n");
    tmux_session session(command(p.program), 60, 14, folder.path);
    for (const auto& [prompt, line] : p.before) {
        ASSERT_TRUE(tmux_wait_for_last_row(session, shown(prompt))) << tmux_capture(session);
        tmux_send_text(session, line);
        tmux_send_keys(session, {"Enter"});
    }
    ASSERT_TRUE(tmux_wait_for_last_row(session, shown(p.prompt))) << tmux_capture(session);
    tmux_send_text(session, "ab");
    ASSERT_TRUE(tmux_wait_for_last_row(session, std::string(p.prompt) + "ab"))
        << tmux_capture(session);
    ASSERT_TRUE(path_exists(folder.file("pid")));
    if (typed)
        tmux_send_keys(session, {"C-\\"});
    else
        ASSERT_EQ(kill(std::stoi(read_file(folder.file("pid"))), number), 0);
    expect_end_and_terminal_back(session, 128 + number);
    std::vector<std::string> expected;
    if (!p.input_name.empty()) expected.push_back(p.input_name);
    EXPECT_EQ(made_files(folder), expected);
}

TEST(TerminalFaults, SignalsWhileALineIsEdited) {
    const prompt_case prompts[] = {
        // clang-format off
        {tri2brush_program, "", {}, " Input RAW file: "},
        {tri2brush_program, "room.raw", {{" Input RAW file: ", "room.raw"}}, "Make even? "},
        {tri2brush_program, "room.raw", {{" Input RAW file: ", "room.raw"}, {"Make even? ", "n"}}, "Keep decimal points? "},
        {brush2tri_program, "", {}, " Input MAP file: "},
        // clang-format on
    };
    for (const prompt_case& p : prompts)
        for (int number : {SIGTERM, SIGHUP, SIGQUIT}) signal_at_prompt(p, number);
}

// Ctrl+\ at a prompt, "ab" typed: raw mode keeps the terminal from sending SIGQUIT, so the
// editor ends the program as SIGQUIT does, the terminal put back first, and no file is made.
TEST(TerminalFaults, CtrlBackslashQuits) {
    const prompt_case prompts[] = {
        {tri2brush_program, "", {}, " Input RAW file: "},
        {tri2brush_program, "room.raw", {{" Input RAW file: ", "room.raw"}}, "Make even? "},
        {brush2tri_program, "", {}, " Input MAP file: "},
    };
    for (const prompt_case& p : prompts) signal_at_prompt(p, SIGQUIT, true);
}

TEST(TerminalFaults, EverySignalThatEndsTheProgramAtTheFirstPrompt) {
    const prompt_case prompts[] = {
        {tri2brush_program, "", {}, " Input RAW file: "},
        {brush2tri_program, "", {}, " Input MAP file: "},
    };
    for (const prompt_case& p : prompts)
        for (int number : ending_signals()) signal_at_prompt(p, number);
}

TEST(TerminalFaults, KeysNoKeyboardSends) {
    struct typing {
        const char* what;
        std::string text;
        std::vector<std::string> keys = {}; // tmux key names, sent after the text
        bool nothing_left = false;          // the line ends empty: the program quits quietly
    };
    const typing typings[] = {
        // Far more than a line holds, at once.
        // clang-format off
        {"a paste of 2000 characters", std::string(2000, 'x')},
        // Ctrl+C, Ctrl+Z and Ctrl+S are keys like others in raw mode: nothing stops. (Ctrl+
        // Backslash ends the program as SIGQUIT does: TerminalFaults.CtrlBackslashQuits.)
        {"keys that send signals when cooked", "a\x03" "b\x1a" "cd\x13" "e\x11"},
        // Every byte belongs to a sequence, the string ones whole, so the line stays empty.
        {"broken and unknown escape sequences", "\x1b[\x1b[9999999999999~\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16X\x1bO\x1b[?25l" "\x1b]0;title\x07\x1bP", {}, true},
        {"UTF-8 cut short and bytes that are not UTF-8", "\xC3(\xE2\x96\xFF\xFE\xF4\x90\x80\x80"},
        {"NUL, other control keys and special keys", "a", {"C-@", "C-a", "C-b", "BSpace", "F1", "F5", "F12", "PPage", "NPage", "BTab", "M-x", "C-Left", "S-Up", "M-Enter", "KP5", "DC", "DC"}},
        // clang-format on
    };
    for (const typing& t : typings) {
        SCOPED_TRACE(t.what);
        temp_dir folder;
        tmux_session session(command(brush2tri_program), 60, 14, folder.path);
        ASSERT_TRUE(tmux_wait_for_text(session, " Input MAP file:")) << tmux_capture(session);
        tmux_send_text(session, t.text);
        if (!t.keys.empty()) tmux_send_keys(session, t.keys);
        tmux_send_keys(session, {"Enter"});
        std::string end = t.nothing_left ? " Input MAP file:\nstatus=0" : " No input file.";
        ASSERT_TRUE(tmux_wait_for_text(session, end)) << tmux_capture(session);
        expect_end_and_terminal_back(session, t.nothing_left ? 0 : 1);
        EXPECT_EQ(made_files(folder), std::vector<std::string>{});
    }
}

TEST(TerminalFaults, TheTerminalResizedWhileALineIsEdited) {
    temp_dir folder;
    write_file(folder.file("room.raw"), "floor\n1 2 3\n");
    tmux_session session(command(tri2brush_program), 60, 14, folder.path);
    ASSERT_TRUE(tmux_wait_for_text(session, " Input RAW file:")) << tmux_capture(session);
    tmux_send_text(session, std::string(100, 'w'));
    ASSERT_TRUE(tmux_wait_for_text(session, "wwwwwwwwww\n")) << tmux_capture(session);
    for (int width : {20, 7, 1, 120}) {
        std::string resize = "TMUX= tmux -f /dev/null -L " + shell_word(session.server) +
                             " resize-window -t " + shell_word(session.target) + " -x " +
                             std::to_string(width) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(resize.c_str()), 0) << width;
        tmux_send_text(session, "z");
    }
    // Back to the start of the line, a name that exists, and on through the dialogue. A key
    // right after Esc would make it the start of a sequence: the next one waits for the cleared
    // line, as a person would.
    tmux_send_keys(session, {"Escape"});
    ASSERT_TRUE(tmux_wait_for_last_row(session, " Input RAW file:")) << tmux_capture(session);
    tmux_send_text(session, "room.raw");
    tmux_send_keys(session, {"Enter"});
    ASSERT_TRUE(tmux_wait_for_text(session, "Make even?")) << tmux_capture(session);
    tmux_send_text(session, "y");
    tmux_send_keys(session, {"Enter"});
    expect_end_and_terminal_back(session, 0);
    EXPECT_TRUE(path_exists(folder.file("room.map")));
}

} // namespace
