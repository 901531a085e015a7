// The line editor driven through a pseudo-terminal: the bytes a terminal sends for each key,
// and the line each sequence of keys gives.
#include "ending_signals.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

const char* console_driver = CONSOLE_DRIVER_PATH;

// The console driver on the slave side of a pseudo-terminal; its reports go to a file.
struct pty_program {
    int master = -1;
    pid_t child = -1;
    termios modes_before{};
    std::string output;
    std::string report_path;
    int status = -1;
};

void start(pty_program& run, const temp_dir& folder, const std::vector<std::string>& ops,
           int width = 80, bool ignore_hangup = false,
           const std::vector<std::string>& settings = {}) {
    run.report_path = folder.file("report");
    std::vector<std::string> words{console_driver};
    words.insert(words.end(), ops.begin(), ops.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(width);
    size.ws_row = 24;
    // The modes a new terminal has, given to this one, so that they are known before the
    // program can change them.
    int probe_master = -1, probe_slave = -1;
    ASSERT_EQ(openpty(&probe_master, &probe_slave, nullptr, nullptr, &size), 0);
    tcgetattr(probe_slave, &run.modes_before);
    close(probe_slave);
    close(probe_master);
    run.child = forkpty(&run.master, nullptr, &run.modes_before, &size);
    if (run.child == 0) {
        int report = open(run.report_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(report, 2);
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        if (ignore_hangup) signal(SIGHUP, SIG_IGN);
        // A terminal that takes escape sequences, whatever the tests run under: without TERM
        // the editor would take it for a dumb one.
        setenv("TERM", "xterm", 1);
        for (const std::string& setting : settings) putenv(strdup(setting.c_str()));
        // File names typed are looked for in the test's folder.
        if (chdir(folder.path.c_str()) != 0) _exit(126);
        execv(console_driver, argv.data());
        _exit(127);
    }
    ASSERT_GT(run.child, 0) << "forkpty failed";
}

// Reads what the program wrote until more_output is false or the deadline passes.
void read_output(pty_program& run, double wait_seconds) {
    pollfd in{run.master, POLLIN, 0};
    if (poll(&in, 1, static_cast<int>(wait_seconds * 1000)) <= 0) return;
    char buffer[4096];
    ssize_t got = read(run.master, buffer, sizeof buffer);
    if (got > 0) run.output.append(buffer, static_cast<std::size_t>(got));
}

// Every drawing of the line erases what was below its start once.
int drawings(const pty_program& run) {
    int count = 0;
    for (std::size_t at = run.output.find("\x1b[J"); at != std::string::npos;
         at = run.output.find("\x1b[J", at + 1))
        ++count;
    return count;
}

bool wait_for_drawings(pty_program& run, int count) {
    double deadline = now_seconds() + 60;
    while (drawings(run) < count) {
        if (now_seconds() > deadline) return false;
        read_output(run, 0.1);
    }
    return true;
}

// Starts the program and waits until the editor has drawn the empty line (in raw mode by then).
void start_editing(pty_program& run, const temp_dir& folder, const std::vector<std::string>& ops,
                   int width = 80, bool ignore_hangup = false) {
    start(run, folder, ops, width, ignore_hangup);
    ASSERT_TRUE(wait_for_drawings(run, 1));
}

// One key: the bytes the terminal sends, and how many keys the editor reads in them.
struct key_press {
    std::string bytes;
    int keys = 1;
};

// Types the keys one after the other, each once the editor has drawn the effect of the last,
// so that a lone Esc is never joined to the key after it.
void type_keys(pty_program& run, const std::vector<key_press>& keys) {
    int expected = drawings(run);
    for (const key_press& key : keys) {
        ASSERT_EQ(write(run.master, key.bytes.data(), key.bytes.size()),
                  static_cast<ssize_t>(key.bytes.size()));
        expected += key.keys;
        ASSERT_TRUE(wait_for_drawings(run, expected)) << "no drawing after a key";
    }
}

void wait_for_end(pty_program& run) {
    double deadline = now_seconds() + 60;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(run.child, &status, WNOHANG);
        if (done == run.child) {
            run.status = status;
            break;
        }
        if (now_seconds() > deadline) {
            kill(run.child, SIGKILL);
            waitpid(run.child, &status, 0);
            ADD_FAILURE() << "the program did not end";
            break;
        }
        read_output(run, 0.05);
    }
    // What is still in the terminal's buffer.
    for (int k = 0; k < 20; ++k) {
        std::size_t before = run.output.size();
        read_output(run, 0.01);
        if (run.output.size() == before) break;
    }
}

void finish(pty_program& run) {
    if (run.master >= 0) close(run.master);
    run.master = -1;
}

// Modes that raw editing changes and that must be back afterwards.
void expect_modes_restored(const pty_program& run) {
    termios after{};
    ASSERT_EQ(tcgetattr(run.master, &after), 0);
    EXPECT_EQ(after.c_lflag, run.modes_before.c_lflag);
    EXPECT_EQ(after.c_iflag, run.modes_before.c_iflag);
    EXPECT_EQ(after.c_oflag, run.modes_before.c_oflag);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
}

const std::string enter = "\r";
const std::string esc = "\x1b";

struct edit_case {
    const char* what;
    std::vector<key_press> keys;
    std::string line;
    std::string end_key = enter; // typed after the keys
};

std::vector<key_press> text_keys(std::string_view text) {
    std::vector<key_press> keys;
    for (char c : text) keys.push_back({std::string(1, c)});
    return keys;
}

std::vector<key_press> join(std::initializer_list<std::vector<key_press>> parts) {
    std::vector<key_press> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

std::vector<key_press> key(std::string bytes) {
    return {{std::move(bytes)}};
}

TEST(EditLine, KeySequences) {
    const auto abc = text_keys("abc");
    const edit_case cases[] = {
        // clang-format off
        {"typed text", abc, "abc"},
        {"nothing", {}, ""},
        {"space and symbols", text_keys(" a,\"b\" ~"), " a,\"b\" ~"},
        {"Ctrl+Enter ends too", abc, "abc", "\n"},
        {"Backspace 7F", join({abc, key("\x7f")}), "ab"},
        {"Backspace 08", join({abc, key("\x08")}), "ab"},
        {"Backspace at the start", join({abc, key("\x1b[H"), key("\x7f")}), "abc"},
        {"Backspace in the middle", join({abc, key("\x1b[D"), key("\x7f")}), "ac"},
        {"Delete at the end", join({abc, key("\x1b[3~")}), "abc"},
        {"Delete at the start", join({abc, key("\x1b[H"), key("\x1b[3~")}), "bc"},
        {"Left and insert", join({text_keys("ac"), key("\x1b[D"), text_keys("b")}), "abc"},
        {"Left stops at the start", join({text_keys("b"), key("\x1b[D"), key("\x1b[D"), key("\x1b[D"), text_keys("a")}), "ab"},
        {"Right stops at the end", join({text_keys("ab"), key("\x1b[C"), text_keys("c")}), "abc"},
        {"Right", join({abc, key("\x1b[H"), key("\x1b[C"), text_keys("x")}), "axbc"},
        {"Left, SS3", join({text_keys("ac"), key("\x1bOD"), text_keys("b")}), "abc"},
        {"Right, SS3", join({abc, key("\x1b[H"), key("\x1bOC"), text_keys("x")}), "axbc"},
        {"Home CSI H", join({abc, key("\x1b[H"), text_keys("x")}), "xabc"},
        {"Home SS3 H", join({abc, key("\x1bOH"), text_keys("x")}), "xabc"},
        {"Home 1~", join({abc, key("\x1b[1~"), text_keys("x")}), "xabc"},
        {"Home 7~", join({abc, key("\x1b[7~"), text_keys("x")}), "xabc"},
        {"Up", join({abc, key("\x1b[A"), text_keys("x")}), "xabc"},
        {"Up, SS3", join({abc, key("\x1bOA"), text_keys("x")}), "xabc"},
        {"End CSI F", join({abc, key("\x1b[H"), key("\x1b[F"), text_keys("x")}), "abcx"},
        {"End SS3 F", join({abc, key("\x1b[H"), key("\x1bOF"), text_keys("x")}), "abcx"},
        {"End 4~", join({abc, key("\x1b[H"), key("\x1b[4~"), text_keys("x")}), "abcx"},
        {"End 8~", join({abc, key("\x1b[H"), key("\x1b[8~"), text_keys("x")}), "abcx"},
        {"Down", join({abc, key("\x1b[H"), key("\x1b[B"), text_keys("x")}), "abcx"},
        {"Down, SS3", join({abc, key("\x1b[H"), key("\x1bOB"), text_keys("x")}), "abcx"},
        {"Ctrl+Left", join({text_keys("ac"), key("\x1b[1;5D"), text_keys("b")}), "abc"},
        {"Shift+Right", join({abc, key("\x1b[H"), key("\x1b[1;2C"), text_keys("x")}), "axbc"},
        {"Ctrl+Home", join({abc, key("\x1b[1;5H"), text_keys("x")}), "xabc"},
        {"Alt+End", join({abc, key("\x1b[H"), key("\x1b[1;3F"), text_keys("x")}), "abcx"},
        {"Ctrl+Delete", join({abc, key("\x1b[H"), key("\x1b[3;5~"), text_keys("x")}), "xbc"},
        {"Home 1;5~", join({abc, key("\x1b[1;5~"), text_keys("x")}), "xabc"},
        {"Esc clears", join({abc, key(esc), text_keys("x")}), "x"},
        {"Esc in the middle", join({abc, key("\x1b[D"), key(esc), text_keys("xy")}), "xy"},
        {"Esc twice", join({abc, {{esc + esc, 2}}, text_keys("x")}), "x"},
        {"Esc and Enter", join({abc, key(esc)}), ""},
        {"Ctrl+C", join({text_keys("a"), key("\x03"), text_keys("b")}), "ab"},
        // Ctrl+\ ends the program and Ctrl+D an empty line (EditLine.CtrlBackslashAndCtrlD).
        {"other control keys", join({text_keys("a"), key("\t"), key("\x01"), key("\x13"), key("\x11"), key("\x1a"), key(std::string(1, '\0')), text_keys("b")}), "ab"},
        {"Ctrl+D inside a line", join({text_keys("a"), key("\x04"), text_keys("b")}), "ab"},
        {"F1, SS3", join({text_keys("a"), key("\x1bOP"), text_keys("b")}), "ab"},
        {"F5", join({text_keys("a"), key("\x1b[15~"), text_keys("b")}), "ab"},
        {"Shift+F5", join({text_keys("a"), key("\x1b[15;2~"), text_keys("b")}), "ab"},
        {"Linux console F1", join({text_keys("a"), key("\x1b[[A"), text_keys("b")}), "ab"},
        {"Page Up", join({text_keys("a"), key("\x1b[5~"), text_keys("b")}), "ab"},
        {"Ctrl+F1", join({text_keys("a"), key("\x1b[1;5P"), text_keys("b")}), "ab"},
        {"Alt+x", join({text_keys("a"), key("\x1bx"), text_keys("b")}), "ab"},
        {"Alt+e acute", join({text_keys("a"), key("\x1b\xc3\xa9"), text_keys("b")}), "ab"},
        {"a terminal's answer", join({text_keys("a"), key("\x1b[?1;2c"), text_keys("b")}), "ab"},
        {"a mouse report", join({text_keys("a"), key("\x1b[<0;12;3M"), text_keys("b")}), "ab"},
        {"rxvt Shift+Delete", join({text_keys("a"), key("\x1b[3$"), text_keys("b")}), "ab"},
        // Replies and reports a terminal sends unasked, swallowed whole before "ab" is typed.
        {"a colour reply ended by ESC \\", join({key("\x1b]11;rgb:0000/0000/0000\x1b\\"), text_keys("ab")}), "ab"},
        {"a title ended by BEL", join({key("\x1b]0;TITLE\x07"), text_keys("ab")}), "ab"},
        {"a device control string ended by ESC \\", join({key("\x1bP1$r0m\x1b\\"), text_keys("ab")}), "ab"},
        {"a device control string ended by BEL", join({key("\x1bP>|term 1.0\x07"), text_keys("ab")}), "ab"},
        {"an application command ended by ESC \\", join({key("\x1b_Gi=1;OK\x1b\\"), text_keys("ab")}), "ab"},
        {"an application command ended by BEL", join({key("\x1b_Gi=1;OK\x07"), text_keys("ab")}), "ab"},
        {"a privacy message ended by ESC \\", join({key("\x1b^note\x1b\\"), text_keys("ab")}), "ab"},
        {"a privacy message ended by BEL", join({key("\x1b^note\x07"), text_keys("ab")}), "ab"},
        {"a start of string ended by ESC \\", join({key("\x1bXtext\x1b\\"), text_keys("ab")}), "ab"},
        {"a start of string ended by BEL", join({key("\x1bXtext\x07"), text_keys("ab")}), "ab"},
        {"a string holding UTF-8 and code page 437 letters", join({key("\x1b]2;r\xc3\xa9sum\xc3\xa9 \xe2\x96\xa0\x07"), text_keys("ab")}), "ab"},
        {"an X10 mouse report", join({key("\x1b[M !!"), text_keys("ab")}), "ab"},
        {"an X10 mouse report far right", join({key("\x1b[M#\xff\xfe"), text_keys("ab")}), "ab"},
        {"an SGR mouse press", join({key("\x1b[<64;300;200M"), text_keys("ab")}), "ab"},
        {"an SGR mouse release", join({key("\x1b[<0;12;3m"), text_keys("ab")}), "ab"},
        {"a mode report, private", join({key("\x1b[?2004;2$y"), text_keys("ab")}), "ab"},
        {"a mode report", join({key("\x1b[4;2$y"), text_keys("ab")}), "ab"},
        {"a sequence with a space before its final byte", join({key("\x1b[3 q"), text_keys("ab")}), "ab"},
        {"intermediates after an arrow's parameters", join({text_keys("ab"), key("\x1b[1;5 D"), text_keys("x")}), "abx"},
        // Cut off and then a pause: the letters typed after the pause arrive.
        {"a title cut off", join({key("\x1b]0;TIT"), text_keys("ab")}), "ab"},
        {"a device control string cut off", join({key("\x1bP1$r"), text_keys("ab")}), "ab"},
        {"an X10 mouse report cut off", join({key("\x1b[M "), text_keys("ab")}), "ab"},
        {"an SGR mouse report cut off", join({key("\x1b[<0;12"), text_keys("ab")}), "ab"},
        {"a mode report cut off", join({key("\x1b[?2004;2$"), text_keys("ab")}), "ab"},
        // A string ends at a key no string holds, and that key counts.
        {"a string broken by Left", join({text_keys("ab"), {{"\x1b]0;T\x1b[D", 2}}, text_keys("x")}), "axb"},
        {"a string broken by Backspace", join({text_keys("ab"), {{"\x1b]0;T\x7f", 2}}}), "a"},
        {"a string broken by Esc", join({text_keys("ab"), {{"\x1b_Gi=1\x1b", 2}}, text_keys("x")}), "x"},
        {"a string broken by Ctrl+X", join({{{"\x1bPq\x18", 2}}, text_keys("ab")}), "ab"},
        {"Insert: overwrite", join({abc, key("\x1b[H"), key("\x1b[2~"), text_keys("xy")}), "xyc"},
        {"overwrite appends at the end", join({text_keys("ab"), key("\x1b[2~"), text_keys("cd")}), "abcd"},
        {"Insert twice", join({abc, key("\x1b[H"), key("\x1b[2~"), key("\x1b[2~"), text_keys("x")}), "xabc"},
        {"Ctrl+Insert switches too", join({abc, key("\x1b[H"), key("\x1b[2;5~"), text_keys("x")}), "xbc"},
        {"UTF-8 letters", {{"\xc3\x87"}, {"\xc3\xa9"}, {"\xe2\x96\xa0"}, {"\xc3\x9f"}}, "\x80\x82\xfe\xe1"},
        {"letters code page 437 lacks", {{"a"}, {"\xe2\x82\xac"}, {"\xf0\x9f\x98\x80"}, {"\xe2\x98\xba"}, {"b"}}, "ab"},
        {"bytes that are not UTF-8", {{"\xff"}, {"\xe9"}, {"x"}}, "\xff\xe9x"},
        {"keys arriving together", {{"ab\x1b[Dc\x1b[1;5Cd", 6}}, "acbd"},
        {"a pasted line", {{"room.raw,y", 10}}, "room.raw,y"},
        // clang-format on
    };
    for (const edit_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir folder;
        pty_program run;
        start_editing(run, folder, {"print", "> ", "edit", "255"});
        type_keys(run, c.keys);
        ASSERT_EQ(write(run.master, c.end_key.data(), 1), 1);
        wait_for_end(run);
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 0);
        EXPECT_EQ(read_file(run.report_path), "line " + hex_text(c.line) + "\n");
        expect_modes_restored(run);
        finish(run);
    }
}

TEST(EditLine, AKeyTypedSoonAfterAltWithTheLetterOfAStringCounts) {
    // Alt with ] P _ ^ or X sends what begins a string sequence; a reply goes on at once, while
    // a person's next key comes a moment later and must not be taken for the string.
    for (const char* alt : {"\x1b]", "\x1bP", "\x1b_", "\x1b^", "\x1bX"}) {
        SCOPED_TRACE(alt + 1);
        temp_dir folder;
        pty_program run;
        start_editing(run, folder, {"print", "> ", "edit", "255"});
        ASSERT_EQ(write(run.master, alt, 2), 2);
        timespec pause{0, 200 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        ASSERT_EQ(write(run.master, "ab\r", 3), 3);
        wait_for_end(run);
        EXPECT_EQ(read_file(run.report_path), "line " + hex_text("ab") + "\n");
        finish(run);
    }
}

TEST(EditLine, TabCompletesAFileNameAndBeepsWhenItAddsNothing) {
    struct tab_case {
        const char* what;
        std::vector<key_press> keys;
        std::string answer;
        bool beep;
        std::string shown = ""; // bytes the screen must have got
        const char* operation = "fileanswer";
    };
    const std::string tab = "\t";
    const tab_case cases[] = {
        // clang-format off
        {"one candidate", join({text_keys("level."), key(tab)}), "level.map", false},
        {"a folder", join({text_keys("levels"), key(tab)}), "levels/", false},
        {"their common part", join({text_keys("l"), key(tab)}), "level", false},
        {"nothing more to add", join({text_keys("level"), key(tab)}), "level", true},
        {"no candidate", join({text_keys("x"), key(tab)}), "x", true},
        // The line is drawn once more without its highlight, the names go under it, and the
        // prompt and the line come again (the terminal makes each LF a CR LF).
        {"the listing on the next Tab", join({text_keys("level"), key(tab), {{tab, 2}}, text_keys("2")}), "level2", true, "\x1b[Jlevel\r\r\nlevel.map   Level2.MAP  levels/\r\r\n> \r\x1b[2C\x1b[Jlevel\x1b[7m " "\x1b[27m"},
        {"in the middle of the line", join({text_keys("level."), key("\x1b[D"), key(tab)}), "level.", false},
        {"an answer that is no file name", join({text_keys("l"), key(tab), key(tab)}), "l", false, "", "answer"},
        // clang-format on
    };
    for (const tab_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir folder;
        write_file(folder.file("level.map"), "{\n}\n");
        write_file(folder.file("Level2.MAP"), "{\n}\n");
        ASSERT_EQ(mkdir(folder.file("levels").c_str(), 0755), 0);
        pty_program run;
        start_editing(run, folder, {"print", "> ", c.operation});
        type_keys(run, c.keys);
        ASSERT_EQ(write(run.master, "\r", 1), 1);
        wait_for_end(run);
        EXPECT_EQ(read_file(run.report_path), "answer " + hex_text(c.answer) + "\n");
        EXPECT_EQ(run.output.find('\a') != std::string::npos, c.beep) << visible_bytes(run.output);
        EXPECT_NE(run.output.find(c.shown), std::string::npos) << visible_bytes(run.output);
        finish(run);
    }
}

TEST(EditLine, AFullLineBeepsInInsertModeOnly) {
    temp_dir folder;
    pty_program run;
    start_editing(run, folder, {"print", "> ", "edit", "255"});
    type_keys(run, {{std::string(255, 'a'), 255}});
    std::size_t mark = run.output.size();
    type_keys(run, {{"b"}});
    EXPECT_NE(run.output.find('\a', mark), std::string::npos) << "no beep";
    type_keys(run, {{"\x1b[H"}, {"\x1b[D"}, {"\x7f"}});
    mark = run.output.size();
    // Overwrite replaces at the start; at the end of a full line nothing happens, quietly.
    type_keys(run, {{"\x1b[2~"}, {"z"}, {"\x1b[F"}, {"q"}});
    EXPECT_EQ(run.output.find('\a', mark), std::string::npos) << "a beep in overwrite mode";
    type_keys(run, {{enter}});
    wait_for_end(run);
    EXPECT_EQ(read_file(run.report_path), "line " + hex_text("z" + std::string(254, 'a')) + "\n");
    finish(run);
}

TEST(EditLine, TheLimitIsTheOneAsked) {
    temp_dir folder;
    pty_program run;
    start_editing(run, folder, {"edit", "3"});
    type_keys(run, text_keys("abcd"));
    EXPECT_NE(run.output.find('\a'), std::string::npos);
    type_keys(run, {{enter}});
    wait_for_end(run);
    EXPECT_EQ(read_file(run.report_path), "line " + hex_text("abc") + "\n");
    finish(run);
}

TEST(EditLine, TheModeCarriesOverToTheNextAnswer) {
    temp_dir folder;
    pty_program run;
    start_editing(run, folder, {"print", "1 ", "edit", "255", "print", "2 ", "edit", "255"});
    type_keys(run, {{"\x1b[2~"}, {enter}});
    ASSERT_TRUE(wait_for_drawings(run, 4));
    type_keys(run, join({text_keys("abc"), key("\x1b[H"), text_keys("x"), key(enter)}));
    wait_for_end(run);
    EXPECT_EQ(read_file(run.report_path), "line \nline " + hex_text("xbc") + "\n");
    finish(run);
}

TEST(EditLine, LongLinesWrapAtTheWidth) {
    temp_dir folder;
    pty_program run;
    start_editing(run, folder, {"print", "> ", "edit", "255"}, 20);
    std::string text;
    for (int i = 0; i < 60; ++i) text += static_cast<char>('a' + i % 26);
    type_keys(run, {{text, 60}, {"\x1b[H"}, {"\x1b[3~"}, {"\x1b[F"}, {"!"}, {enter}});
    wait_for_end(run);
    EXPECT_EQ(read_file(run.report_path), "line " + hex_text(text.substr(1) + "!") + "\n");
    // Going back to the start of a drawing three rows high moves up two rows.
    EXPECT_NE(run.output.find("\r\x1b[2A\x1b[2C\x1b[J"), std::string::npos);
    finish(run);
}

TEST(EditLine, AnAnswerFromTheEditorIsSplit) {
    temp_dir folder;
    pty_program run;
    start_editing(run, folder, {"print", "> ", "answer", "print", "? ", "answer"});
    type_keys(run, {{"a.raw,y", 7}, {enter}});
    wait_for_end(run);
    EXPECT_EQ(read_file(run.report_path),
              "answer " + hex_text("a.raw") + "\nanswer " + hex_text("y") + "\n");
    // The second question is answered without a drawing of its own.
    EXPECT_EQ(drawings(run), 9);
    finish(run);
}

TEST(EditLine, CtrlCAndSigintDoNotStopIt) {
    temp_dir folder;
    pty_program run;
    start_editing(run, folder, {"print", "> ", "edit", "255"});
    type_keys(run, {{"a"}, {"\x03"}});
    kill(run.child, SIGINT);
    type_keys(run, {{"b"}, {enter}});
    wait_for_end(run);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(read_file(run.report_path), "line " + hex_text("ab") + "\n");
    finish(run);
}

TEST(EditLine, FatalSignalsRestoreTheTerminalFirst) {
    for (int number : ending_signals()) {
        SCOPED_TRACE(strsignal(number));
        temp_dir folder;
        pty_program run;
        start_editing(run, folder, {"print", "> ", "edit", "255"});
        type_keys(run, text_keys("ab"));
        kill(run.child, number);
        wait_for_end(run);
        ASSERT_TRUE(WIFSIGNALED(run.status));
        EXPECT_EQ(WTERMSIG(run.status), number);
        expect_modes_restored(run);
        // The cursor hidden while editing is shown again, the highlight switched off.
        std::string restore = "\x1b[27m\x1b[?25h";
        EXPECT_EQ(
            run.output.substr(run.output.size() - std::min(run.output.size(), restore.size())),
            restore);
        finish(run);
    }
}

TEST(EditLine, ContinuedAfterAStopItTakesTheTerminalAgain) {
    temp_dir folder;
    pty_program run;
    start_editing(run, folder, {"print", "> ", "edit", "255"});
    type_keys(run, text_keys("ab"));
    ASSERT_EQ(kill(run.child, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(run.child, &status, WUNTRACED), run.child);
    ASSERT_TRUE(WIFSTOPPED(status));
    // A shell takes the terminal back with its own modes while the program is stopped.
    ASSERT_EQ(tcsetattr(run.master, TCSANOW, &run.modes_before), 0);
    int before = drawings(run);
    ASSERT_EQ(kill(run.child, SIGCONT), 0);
    ASSERT_TRUE(wait_for_drawings(run, before + 1));
    termios now{};
    ASSERT_EQ(tcgetattr(run.master, &now), 0);
    EXPECT_FALSE(now.c_lflag & (ICANON | ECHO | ISIG));
    // Drawn anew with its prompt.
    EXPECT_NE(run.output.find("\r\x1b[J> ", run.output.size() - 40), std::string::npos);
    type_keys(run, {{"c"}, {enter}});
    wait_for_end(run);
    EXPECT_EQ(read_file(run.report_path), "line " + hex_text("abc") + "\n");
    expect_modes_restored(run);
    finish(run);
}

// Ctrl+\ ends the program as SIGQUIT does, which raw mode keeps the key from sending: the
// terminal is put back first. Ctrl+D on an empty line is an empty answer (inside a line it is
// ignored: EditLine.KeySequences).
TEST(EditLine, CtrlBackslashQuitsAndCtrlDOnAnEmptyLineAnswers) {
    {
        temp_dir folder;
        pty_program run;
        start_editing(run, folder, {"print", "> ", "edit", "255", "line", "[never]"});
        type_keys(run, text_keys("ab"));
        ASSERT_EQ(write(run.master, "\x1c", 1), 1);
        wait_for_end(run);
        ASSERT_TRUE(WIFSIGNALED(run.status));
        EXPECT_EQ(WTERMSIG(run.status), SIGQUIT);
        expect_modes_restored(run);
        EXPECT_TRUE(run.output.ends_with("\x1b[27m\x1b[?25h")) << visible_bytes(run.output);
        EXPECT_EQ(read_file(run.report_path), "");
        finish(run);
    }
    {
        temp_dir folder;
        pty_program run;
        start_editing(run, folder, {"print", "> ", "edit", "255", "print", "> ", "edit", "255"});
        // Typed and erased: the line is empty again when Ctrl+D comes. The next one waits for
        // the next line to be drawn: in the terminal's own mode between two lines it would be
        // the terminal's end of input instead.
        type_keys(run, {{"a"}, {"\x7f"}, {"\x04", 0}});
        ASSERT_TRUE(wait_for_drawings(run, 5));
        ASSERT_EQ(write(run.master, "\x04", 1), 1);
        wait_for_end(run);
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(read_file(run.report_path), "line \nline \n");
        expect_modes_restored(run);
        finish(run);
    }
}

// Bracketed paste: on while a line is edited, off before anything else is written. What is
// pasted is taken as typed, but a line break in it accepts nothing, nor does a Tab complete;
// they and a character that cannot be inserted beep. Enter typed afterwards accepts.
TEST(EditLine, APasteIsTypedButAcceptsNothing) {
    temp_dir folder;
    write_file(folder.file("level2.raw"), "x\n");
    pty_program run;
    start_editing(run, folder, {"print", "> ", "fileanswer", "line", "[after]"});
    EXPECT_NE(run.output.find("\x1b[?2004h"), std::string::npos) << visible_bytes(run.output);
    std::size_t mark = run.output.size();
    // Each key of the paste draws the line once, its markers too.
    type_keys(run, {{"\x1b[200~lev\tel\xe2\x80\x93"
                     "2\r\nx\x1b[201~",
                     12}});
    std::string pasted = run.output.substr(mark);
    EXPECT_EQ(std::count(pasted.begin(), pasted.end(), '\a'), 4) << visible_bytes(pasted);
    type_keys(run, {{"\x7f"}});
    ASSERT_EQ(write(run.master, "\r", 1), 1);
    wait_for_end(run);
    EXPECT_EQ(read_file(run.report_path), "answer " + hex_text("level2") + "\n");
    // Off again before the line that follows the answer.
    std::size_t off = run.output.rfind("\x1b[?2004l");
    ASSERT_NE(off, std::string::npos);
    EXPECT_GT(run.output.find("[after]"), off);
    EXPECT_GT(off, run.output.rfind("\x1b[?2004h"));
    finish(run);
}

// The question before a long listing waits for its key through a new width and through a stop
// and continue: each draws it anew, and the y typed afterwards answers it.
TEST(EditLine, TheQuestionBeforeALongListingWaitsThroughAResizeAndAStop) {
    temp_dir folder;
    for (int k = 1; k <= 150; ++k)
        write_file(folder.file("room" + std::to_string(k) + ".raw"), "x\n");
    pty_program run;
    start_editing(run, folder, {"print", "> ", "fileanswer"});
    type_keys(run, {{"r"}, {"o"}, {"o"}, {"m"}, {"\t"}});
    const std::string question = "Display all 150 possibilities? (y or n)";
    auto count = [&] {
        int seen = 0;
        for (std::size_t at = run.output.find(question); at != std::string::npos;
             at = run.output.find(question, at + 1))
            ++seen;
        return seen;
    };
    auto wait_for_count = [&](int wanted) {
        double deadline = now_seconds() + 60;
        while (count() < wanted && now_seconds() < deadline) read_output(run, 0.1);
        return count() >= wanted;
    };
    ASSERT_EQ(write(run.master, "\t", 1), 1);
    ASSERT_TRUE(wait_for_count(1)) << visible_bytes(run.output);
    winsize narrower{};
    narrower.ws_col = 30;
    narrower.ws_row = 24;
    ASSERT_EQ(ioctl(run.master, TIOCSWINSZ, &narrower), 0);
    ASSERT_TRUE(wait_for_count(2)) << visible_bytes(run.output);
    // Drawn where the wrapped question begins: one row up at 30 columns.
    EXPECT_NE(run.output.find("\r\x1b[1A\x1b[J" + question), std::string::npos);
    ASSERT_EQ(kill(run.child, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(run.child, &status, WUNTRACED), run.child);
    ASSERT_EQ(kill(run.child, SIGCONT), 0);
    ASSERT_TRUE(wait_for_count(3)) << visible_bytes(run.output);
    // The y answers the question: the names are listed, the line comes again and goes on.
    ASSERT_EQ(write(run.master, "y", 1), 1);
    double deadline = now_seconds() + 60;
    while (run.output.find("room99.raw") == std::string::npos && now_seconds() < deadline)
        read_output(run, 0.1);
    ASSERT_NE(run.output.find("room99.raw"), std::string::npos) << visible_bytes(run.output);
    ASSERT_EQ(write(run.master, "7.raw\r", 6), 6);
    wait_for_end(run);
    EXPECT_EQ(read_file(run.report_path), "answer " + hex_text("room7.raw") + "\n");
    finish(run);
}

// A terminal that fails to be read (EIO, as a job in the background of a shell that is gone
// meets) gives no answer: the program stops with error -13, the terminal put back first. Both
// in the line editor and at a dumb terminal.
TEST(EditLine, AFailingTerminalReadStopsTheProgram) {
    for (const char* terminal : {"TERM=xterm", "TERM=dumb"}) {
        SCOPED_TRACE(terminal);
        temp_dir folder;
        pty_program run;
        std::vector<std::string> settings = fault_environment(
            {terminal, "FAULT_TERMINAL_READ_ERRNO=EIO", "FAULT_TERMINAL_READ_AFTER=2"});
        start(run, folder, {"print", "> ", "edit", "255", "line", "[never]"}, 80, false, settings);
        double deadline = now_seconds() + 60;
        while (run.output.find("> ") == std::string::npos && now_seconds() < deadline)
            read_output(run, 0.1);
        // Two bytes are read, the third read fails.
        ASSERT_EQ(write(run.master, "abc\r", 4), 4);
        wait_for_end(run);
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 243);
        EXPECT_EQ(read_file(run.report_path),
                  error_stop(-13, "console_driver: reading the terminal: Input/output error"));
        EXPECT_EQ(run.output.find("[never]"), std::string::npos);
        expect_modes_restored(run);
        finish(run);
    }
}

TEST(EditLine, AHungUpTerminalGivesAnEmptyLine) {
    // With hang-ups ignored, the editor sees its input gone; it must end, not spin or wait.
    temp_dir folder;
    pty_program run;
    start_editing(run, folder, {"print", "> ", "edit", "255", "edit", "255"}, 80, true);
    type_keys(run, text_keys("ab"));
    finish(run);
    wait_for_end(run);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(read_file(run.report_path), "line \nline \n");
}

} // namespace
