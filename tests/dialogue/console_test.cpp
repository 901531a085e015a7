// The console seen from outside: splitting typed lines, answers taken from a pipe, the screen
// text, and the error stop. The console driver program runs the operations.
#include "answer_split.hpp"
#include "console.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* console_driver = CONSOLE_DRIVER_PATH;

// Runs the console driver with the given operations and standard input in the folder.
run_result run_driver_in(const temp_dir& folder, const std::vector<std::string>& ops,
                         const std::string& input, long file_size_limit = -1) {
    std::string words;
    for (const std::string& op : ops) words += op + "\n";
    write_file(folder.file("driver_ops"), words);
    run_options options{folder.path, input};
    options.file_size_limit = file_size_limit;
    return run_program(console_driver, options);
}

run_result run_driver(const std::vector<std::string>& ops, const std::string& input) {
    temp_dir folder;
    return run_driver_in(folder, ops, input);
}

// Why a write stops that the file system took only in part.
const std::string part_of_a_block =
    "the file system took only part of a block (the disk is full or the file size limit is "
    "reached)";

std::string reports(const std::vector<std::string>& answers) {
    std::string out;
    for (const std::string& answer : answers) out += "answer " + hex_text(answer) + "\n";
    return out;
}

// ---- splitting a typed line ----

struct split_case {
    std::string line;
    std::string answer;
    std::string pending;
};

TEST(SplitAnswer, CommasAndQuotes) {
    const split_case cases[] = {
        {"", "", ""},
        {"A.RAW", "A.RAW", ""},
        {"A.RAW,Y", "A.RAW", "Y"},
        {"A.RAW,Y,N", "A.RAW", "Y,N"},
        {"A,B,C", "A", "B,C"},
        {"B,C", "B", "C"},
        {"A,", "A", ""},
        {",A", ",A", ""},
        {",,A", ",", "A"},
        {",", ",", ""},
        {" a , b ", " a ", " b "},
        {"a\"b", "a\"b", ""},
        {"a\",b", "a\"", "b"},
        {"room.raw", "room.raw", ""},
        // quoted answers
        {"\"a,b\"", "a,b", ""},
        {"\"a,b\",Y", "a,b", "Y"},
        {"\"a,b", "a,b", ""},
        {"\"a\"b,c", "a\"b,c", ""},
        {"\"x\"y\",z", "x\"y", "z"},
        {"\"a\"\"", "a\"", ""},
        {"\"a\",\"b\"", "a", "\"b\""},
        {"\"\"", "", ""},
        {"\"", "", ""},
        {"\"\",x", "", "x"},
        {"\",\"", ",", ""},
        {"\",\",x", ",", "x"},
        {"\",x", ",x", ""},
        {"\" spaced \" ", " spaced \" ", ""},
    };
    for (const split_case& c : cases) {
        answer_split split = split_answer(c.line);
        EXPECT_EQ(split.answer, c.answer) << "line [" << c.line << "]";
        EXPECT_EQ(split.pending, c.pending) << "line [" << c.line << "]";
    }
}

TEST(SplitAnswer, BytesAboveAsciiStayAsTheyAre) {
    answer_split split = split_answer("\x80\xFE,\xFF");
    EXPECT_EQ(split.answer, "\x80\xFE");
    EXPECT_EQ(split.pending, "\xFF");
}

// ---- input_answer with the left-over text ----

TEST(InputAnswer, LeftOverTextAnswersTheNextQuestionsWithoutReadingOrEcho) {
    run_result run = run_driver(
        {"print", "Q1 ", "answer", "print", "Q2 ", "answer", "print", "Q3 ", "answer", "line", "."},
        "A,B,C\nnot read\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, reports({"A", "B", "C"}));
    EXPECT_EQ(visible_bytes(run.screen), visible_bytes("Q1 A,B,C\r\nQ2 Q3 .\r\n"));
}

TEST(InputAnswer, TheFileNameAndYesOnOneLine) {
    run_result run = run_driver({"print", " Input RAW file: ", "answer", "print", "Make even? ",
                                 "answer", "line", "", "line", "Converting..."},
                                "A.RAW,Y,N\n");
    EXPECT_EQ(run.errors, reports({"A.RAW", "Y"}));
    EXPECT_EQ(visible_bytes(run.screen),
              visible_bytes(" Input RAW file: A.RAW,Y,N\r\nMake even? \r\nConverting...\r\n"));
}

TEST(InputAnswer, AnEmptyLineLeavesNothingPending) {
    run_result run = run_driver({"answer", "answer", "answer"}, "\nX,\n\n");
    EXPECT_EQ(run.errors, reports({"", "X", ""}));
}

TEST(InputAnswer, AQuotedNameKeepsItsComma) {
    run_result run = run_driver({"answer", "answer"}, "\"my,room.raw\",y\n");
    EXPECT_EQ(run.errors, reports({"my,room.raw", "y"}));
}

// ---- answers from a pipe ----

struct pipe_case {
    const char* what;
    std::string input;
    std::vector<std::string> answers; // one "answer" operation each
    std::string screen;               // the echo
};

TEST(AnswersFromAPipe, LinesAsTyped) {
    const std::string x255(255, 'x');
    std::string e_acute255;
    for (int i = 0; i < 255; ++i) e_acute255 += "\xC3\xA9";
    const pipe_case cases[] = {
        // clang-format off
        {"LF ends a line", "room\nn\n", {"room", "n"}, "room\r\nn\r\n"},
        {"CR LF ends a line", "room\r\nn\r\n", {"room", "n"}, "room\r\nn\r\n"},
        {"255 bytes stay", x255 + "\n", {x255}, x255 + "\r\n"},
        {"UTF-8 letters", "\xC3\x87\xE2\x96\xA0\xC3\xA9\n", {"\x80\xFE\x82"}, "\xC3\x87\xE2\x96\xA0\xC3\xA9\r\n"},
        {"the length counts code page bytes", e_acute255 + "\n", {std::string(255, '\x82')}, e_acute255 + "\r\n"},
        // The pictures are the control bytes of code page 437, and are shown as pictures again:
        // the bell's picture rings no bell.
        {"pictures of control bytes are shown as pictures", "a\xE2\x86\x90\xE2\x97\x8B\xE2\x98\xBA\xE2\x80\xA2\n", {"a\x1B\t\x01\x07"}, "a\xE2\x86\x90\xE2\x97\x8B\xE2\x98\xBA\xE2\x80\xA2\r\n"},
        {"a last line without LF", "room", {"room"}, "room\r\n"},
        {"the end of input", "room\n", {"room", "", ""}, "room\r\n\r\n\r\n"},
        {"nothing at all", "", {""}, "\r\n"},
        // clang-format on
    };
    for (const pipe_case& c : cases) {
        std::vector<std::string> ops;
        for (std::size_t i = 0; i < c.answers.size(); ++i) ops.push_back("answer");
        run_result run = run_driver(ops, c.input);
        EXPECT_EQ(run.exit_status, 0) << c.what;
        EXPECT_EQ(run.errors, reports(c.answers)) << c.what;
        EXPECT_EQ(visible_bytes(run.screen), visible_bytes(c.screen)) << c.what;
    }
}

// A piped line that would lose a character, or be cut, or hold a line break once made code page
// 437, is never taken for another answer: the program ends with a usage error that shows it.
TEST(AnswersFromAPipe, LinesThatCannotBeTakenWholeAreUsageErrors) {
    std::string e_acute300, square400, euro3;
    for (int i = 0; i < 300; ++i) e_acute300 += "\xC3\xA9";
    for (int i = 0; i < 400; ++i) square400 += "\xE2\x96\xA0";
    for (int i = 0; i < 3; ++i) euro3 += "\xE2\x82\xAC";
    std::string square64;
    for (int i = 0; i < 63; ++i) square64 += "\xE2\x96\xA0";
    const struct {
        const char* what;
        std::string input;
        std::string words;
    } cases[] = {
        {"a lone CR", "a\rb\n", "the answer 'a\u266Ab' holds a line break"},
        // clang-format off
        {"a CR before the one that is dropped", "a\r\r\n", "the answer 'a\u266A' holds a line break"},
        {"300 bytes", std::string(300, 'x') + "\n", "the answer '" + std::string(64, 'x') + "...' has 300 characters; an answer has at most 255"},
        {"300 letters of two bytes", e_acute300 + "\n", "the answer '" + e_acute300.substr(0, 128) + "...' has 300 characters; an answer has at most 255"},
        {"401 letters", "a" + square400 + "\n", "the answer 'a" + square64 + "...' has 401 characters; an answer has at most 255"},
        {"a character the code page lacks", "a\xE2\x82\xAC" "b\n", "the answer 'a\u20ACb' holds a character that code page 437 lacks: '\u20AC'"},
        {"only characters the code page lacks", euro3 + "\r\n", "the answer '" + euro3 + "' holds a character that code page 437 lacks: '\u20AC'"},
        // clang-format on
        {"a note, the picture of CR", "a\u266A\n",
         "the answer 'a\u266A' holds a character that would become a line break: '\u266A'"},
        // Taken as the bytes they are, they would be taken for other characters: the Latin-1
        // e acute for the Greek theta of code page 437.
        // clang-format off
        {"bytes that are not UTF-8", "\xFF\xE9x\n", "the answer '\u00A0\u0398x' holds a byte that is not UTF-8: 0xFF"},
        // A control byte and its picture would be one answer; on disk only the picture names it.
        {"control bytes", "a\x1B\t\x01\n", "the answer 'a\u2190\u25CB\u263A' holds a control character: 0x1B"},
        {"a tab", "a\tb\n", "the answer 'a\u25CBb' holds a control character: 0x09"},
        {"a line without end", std::string(70000, 'y'), "the answer '" + std::string(64, 'y') + "...' has more than 65536 characters; an answer has at most 255"},
        // clang-format on
    };
    for (const auto& c : cases) {
        run_result run = run_driver({"answer", "answer"}, c.input + "next\n");
        EXPECT_EQ(run.exit_status, 2) << c.what;
        EXPECT_EQ(visible_bytes(run.errors),
                  visible_bytes("program: " + c.words + "\nTry 'program --help'.\n"))
            << c.what;
        EXPECT_EQ(run.screen, "") << c.what;
    }
}

TEST(AnswersFromAPipe, NothingAfterTheLineIsTakenFromTheInput) {
    // The rest of a shared input belongs to whoever reads it next.
    temp_dir folder;
    write_file(folder.file("input"), "first\nsecond\n");
    std::string command = std::string("{ ") + console_driver +
                          " answer 2>/dev/null >/dev/null; cat; } < " + folder.file("input");
    shell_result run = shell_output(command);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.output, "second\n");
}

// ---- the screen ----

TEST(Screen, CodePage437GoesOutAsUtf8) {
    run_result run = run_driver({"line", "\\xFE No input file.", "print", "\\x80\\xE1\\xB0 "}, "");
    EXPECT_EQ(visible_bytes(run.screen),
              visible_bytes("\xE2\x96\xA0 No input file.\r\n\xC3\x87\xC3\x9F\xE2\x96\x91 "));
}

TEST(Screen, EveryByteOfPrintChar) {
    struct char_case {
        int byte;
        std::string shown;
    };
    const char_case cases[] = {
        {0, " "},        {7, "\a"},       {10, "\n"},      {13, "\r"},
        {1, "\u263A"},   {9, "\u25CB"},   {27, "\u2190"},  {65, "A"},
        {127, "\u2302"}, {128, "\u00C7"}, {254, "\u25A0"}, {255, "\u00A0"},
    };
    for (const char_case& c : cases) {
        run_result run = run_driver({"char", std::to_string(c.byte)}, "");
        EXPECT_EQ(visible_bytes(run.screen), visible_bytes(c.shown)) << "byte " << c.byte;
    }
}

TEST(Screen, TextWithoutALineEndIsWrittenAtTheEnd) {
    run_result run = run_driver({"print", "no line end"}, "");
    EXPECT_EQ(run.screen, "no line end");
    EXPECT_EQ(run.exit_status, 0);
}

// Runs the driver with its screen on a pipe whose reader is gone.
int run_with_closed_screen(const std::vector<std::string>& ops, const std::string& errors_path) {
    int screen_pipe[2];
    if (pipe(screen_pipe) != 0) return -1;
    close(screen_pipe[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, screen_pipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errors_path.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<char*> argv{const_cast<char*>(console_driver)};
    for (const std::string& op : ops) argv.push_back(const_cast<char*>(op.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int failed = posix_spawn(&child, console_driver, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(screen_pipe[1]);
    if (failed) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(Screen, AScreenThatCannotBeWrittenIsGivenUp) {
    temp_dir folder;
    int status = run_with_closed_screen(
        {"line", "lost", "answer", "print", "lost too", "answer", "line", "end"},
        folder.file("errors"));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(folder.file("errors")), reports({"", ""}));

    status = run_with_closed_screen({"line", "lost", "error", "-13"}, folder.file("errors2"));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 243);
    EXPECT_EQ(read_file(folder.file("errors2")),
              error_stop(-13, "console_driver: a file could not be read or written"));
}

// ---- the error stop ----

// The message as it always was, a line break, and a line with the program's name and the cause:
// here the general words of each number, as no operation gave its own.
TEST(RuntimeError, MessageAndExitStatus) {
    struct error_case {
        int number;
        std::string message;
        int status;
        std::string cause;
    };
    const error_case cases[] = {
        // clang-format off
        {62, "VORTALINE Runtime Error  062", 62, "read past the end of a file"},
        {-24, "VORTALINE Runtime Error -024", 232, "a file could not be opened or created"},
        {2, "VORTALINE Runtime Error  002", 2, "a number too large for a real"},
        {0, "VORTALINE Runtime Error  000", 0, "stopped with error 0"},
        {-128, "VORTALINE Runtime Error -128", 128, "stopped with error -128"},
        {127, "VORTALINE Runtime Error  127", 127, "stopped with error 127"},
        {-13, "VORTALINE Runtime Error -013", 243, "a file could not be read or written"},
        {-28, "VORTALINE Runtime Error -028", 228, "the disk is full or the file size limit is reached"},
        {14, "VORTALINE Runtime Error  014", 14, "a text longer than 32760 bytes"},
        {-12, "VORTALINE Runtime Error -012", 244, "no free file channel"},
        {8, "VORTALINE Runtime Error  008", 8, "no memory left for texts"},
        {21, "VORTALINE Runtime Error  021", 21, "a channel number outside 0 to 99"},
        {22, "VORTALINE Runtime Error  022", 22, "a channel opened twice"},
        {24, "VORTALINE Runtime Error  024", 24, "a channel used that is not open"},
        // clang-format on
    };
    for (const error_case& c : cases) {
        run_result run = run_driver(
            {"print", "Converting...", "error", std::to_string(c.number), "line", "never"}, "");
        EXPECT_EQ(run.errors, c.message + "\nconsole_driver: " + c.cause + "\n") << c.number;
        EXPECT_EQ(run.exit_status, c.status) << c.number;
        EXPECT_EQ(run.screen, "Converting...") << c.number;
    }
}

// The cause names files as the program has them, in code page 437, shown as UTF-8 like screen
// text; a control byte in a name shows as its picture, so the cause stays one line.
TEST(RuntimeError, TheCauseIsOneLineOfUtf8) {
    temp_dir folder;
    // The folder "dä♪" on disk; the driver names it in code page 437: d, 0x84, CR.
    ASSERT_EQ(mkdir(folder.file("d\xC3\xA4\xE2\x99\xAA").c_str(), 0755), 0);
    run_result run = run_driver_in(folder, {"open", "2", "d\\x84\\r"}, "");
    EXPECT_EQ(run.exit_status, 232);
    EXPECT_EQ(
        run.errors,
        error_stop(-24, "console_driver: cannot create d\xC3\xA4\xE2\x99\xAA: Is a directory"));
}

TEST(RuntimeError, TheScreenTextComesBeforeTheMessage) {
    // Screen and errors on one pipe, as on a terminal: the order shows the flush.
    std::string command = std::string(console_driver) +
                          " print 'Converting...' line '' print '\\xFE x' error 62 2>&1";
    shell_result run = shell_output(command);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(visible_bytes(run.output),
              visible_bytes("Converting...\r\n\xE2\x96\xA0 xVORTALINE Runtime Error  062\n"
                            "console_driver: read past the end of a file\n"));
    EXPECT_EQ(WEXITSTATUS(run.status), 62);
}

TEST(RuntimeError, ChannelOutputReachesItsFile) {
    temp_dir folder;
    run_result run = run_driver_in(
        folder, {"open", "2", "out.map", "put", "2", "abc\\r\\n\\x00", "error", "62"}, "");
    EXPECT_EQ(run.exit_status, 62);
    EXPECT_EQ(read_file(folder.file("out.map")), std::string("abc\r\n\0", 6));
}

TEST(RuntimeError, AFailureWhileClosingForTheStopIsReportedToo) {
    // The file may hold 3 bytes; the buffered 6 cannot all be written when the channels close.
    temp_dir folder;
    run_result run =
        run_driver_in(folder, {"open", "2", "out.map", "put", "2", "abcdef", "error", "62"}, "", 3);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 228);
    EXPECT_EQ(run.errors,
              error_stop(62, "console_driver: read past the end of a file") +
                  error_stop(-28, "console_driver: writing out.map: " + part_of_a_block));
}

TEST(EndProgram, ChannelOutputReachesItsFile) {
    temp_dir folder;
    run_result run = run_driver_in(folder, {"open", "2", "out.map", "put", "2", "xyz"}, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(read_file(folder.file("out.map")), "xyz");
}

TEST(EndProgram, AFileSizeLimitIsAnErrorNotADeath) {
    temp_dir folder;
    run_result run = run_driver_in(
        folder, {"open", "2", "out.map", "put", "2", "abcdef", "line", "done"}, "", 3);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 228);
    EXPECT_EQ(run.screen, "done\r\n");
    EXPECT_EQ(run.errors, error_stop(-28, "console_driver: writing out.map: " + part_of_a_block));
}

TEST(EndProgram, ExitsWithZeroAfterTheLastOutput) {
    run_result run = run_driver({"line", "done", "end", "line", "never"}, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.screen, "done\r\n");
    EXPECT_EQ(run.errors, "");
}

} // namespace
