// A dumb terminal (TERM unset, empty, dumb or unknown) in a real terminal emulator (tmux): the
// console driver reads its answers in the terminal's own line editing, which echoes them, and
// every byte it writes, caught before the terminal acts on it, is free of escape sequences.
#include "test_files.hpp"
#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string shell_word(std::string_view word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Text as typed, or keys by their tmux names.
struct typing {
    std::string text;
    std::vector<std::string> keys = {};
};

TEST(DumbTerminalTmux, AnswersAreTypedInTheTerminalsOwnLineEditingAndNoEscapeIsWritten) {
    const char* terminals[] = {"env -u TERM", "env TERM=", "env TERM=dumb", "env TERM=unknown"};
    const std::string e_acute = "\xC3\xA9", smile = "\xE2\x98\xBA";
    // One question after the other: what is typed, and the line the program gets.
    struct answer_case {
        const char* operation;
        std::vector<typing> typed;
        std::string line;
    };
    const answer_case answers[] = {
        {"edit", {{"room", {"Enter"}}}, "room"},
        // UTF-8 becomes code page 437, the pictures of control bytes too. (A character it lacks,
        // bytes that are not UTF-8 or more than 255 are refused: names_as_given_test.)
        {"edit", {{"r" + e_acute + smile + "m", {"Enter"}}}, "r\x82\x01m"},
        // The terminal's own editing: Backspace erases; the keys it does not know come in the
        // line and are left out as the editor ignores them.
        {"edit", {{"abx", {"BSpace", "Left"}}, {"c", {"Enter"}}}, "abc"},
        {"edit", {{std::string(255, 'a'), {"Enter"}}}, std::string(255, 'a')},
        // No completion: the terminal hands the line over only at Enter.
        {"fileanswer", {{"ro", {"Tab", "Enter"}}}, "ro"},
        // The end of the input, Ctrl+D on an empty line.
        {"edit", {{"", {"C-d"}}}, ""},
    };
    for (const char* terminal : terminals) {
        SCOPED_TRACE(terminal);
        temp_dir folder;
        write_file(folder.file("room.raw"), "floor\n1 2 3 4 5 6 7 8 9\n");
        std::string run = std::string(terminal) + " " + shell_word(CONSOLE_DRIVER_PATH) +
                          " print ' Input RAW file: '";
        for (std::size_t k = 0; k < std::size(answers); ++k)
            run += std::string(k == 0 ? " " : " print '> ' ") + answers[k].operation +
                   (answers[k].operation == std::string("edit") ? " 255" : "");
        run += " line '[done]' 2>" + shell_word(folder.file("report"));
        // The program starts once every byte is caught.
        tmux_session session("read start; " + run + "; echo \"status=$?\"; read finish", 60, 24,
                             folder.path);
        std::string bytes = folder.file("bytes");
        tmux_pipe_output(session, bytes);
        tmux_send_keys(session, {"Enter"});
        // The terminal echoes keys as they come: an answer is typed only once its question is
        // the last row.
        for (const answer_case& a : answers) {
            ASSERT_TRUE(tmux_wait_for_last_row(session, &a == answers ? " Input RAW file:" : ">"))
                << tmux_capture(session);
            for (const typing& t : a.typed) {
                if (!t.text.empty()) tmux_send_text(session, t.text);
                if (!t.keys.empty()) tmux_send_keys(session, t.keys);
            }
        }
        ASSERT_TRUE(tmux_wait_for_text(session, "status=0")) << tmux_capture(session);

        std::string expected_report;
        for (const answer_case& a : answers)
            expected_report +=
                std::string(a.operation == std::string("edit") ? "line " : "answer ") +
                hex_text(a.line) + "\n";
        EXPECT_EQ(read_file(folder.file("report")), expected_report);
        // The terminal's echo alone shows each answer, once, and the next question follows on
        // the row below.
        std::vector<std::string> expected{"", " Input RAW file: room",
                                          "> r" + e_acute + smile + "m", "> ab^[[Dc"};
        std::string long_row = "> " + std::string(255, 'a');
        for (std::size_t at = 0; at < long_row.size(); at += 60)
            expected.push_back(long_row.substr(at, 60));
        expected.insert(expected.end(), {"> ro", ">", "[done]", "status=0"});
        std::vector<std::string> rows = tmux_rows(tmux_capture(session));
        rows.resize(expected.size());
        EXPECT_EQ(rows, expected) << tmux_capture(session);

        double deadline = now_seconds() + 60;
        while (read_file(bytes).find("status=0") == std::string::npos)
            ASSERT_LT(now_seconds(), deadline) << visible_bytes(read_file(bytes));
        EXPECT_EQ(read_file(bytes).find('\x1b'), std::string::npos)
            << visible_bytes(read_file(bytes));
        tmux_send_keys(session, {"Enter"});
        EXPECT_EQ(tmux_wait_for_end(session), 0) << tmux_capture(session);
    }
}

} // namespace
