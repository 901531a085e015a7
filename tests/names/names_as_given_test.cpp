// The file a name finds is the file spelled as given, or one that differs from it in letters
// that upper_case pairs, and no other: every case that once converted or emptied another file,
// given as an argument, as a line from a pipe and typed at a dumb terminal (in tmux), each with
// its exit status, its standard error byte for byte, the file read, the file written, and every
// other entry of the folder as it was. And the line editor's paste, which once accepted a line
// of its own and dropped a character unheard.
#include "program_run.hpp"
#include "test_files.hpp"
#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A cube of 64 units, each triangle wound clockwise seen from outside: a file that converts
// without a warning. Moved along x by offset, so that each input is a cube of its own and the
// output tells which input was read.
std::string cube_raw(int offset) {
    const int triangles[12][9] = {
        {0, 0, 0, 64, 64, 0, 0, 64, 0},    {0, 0, 0, 64, 0, 0, 64, 64, 0},
        {0, 0, 64, 64, 64, 64, 64, 0, 64}, {0, 0, 64, 0, 64, 64, 64, 64, 64},
        {0, 0, 0, 64, 0, 64, 64, 0, 0},    {0, 0, 0, 0, 0, 64, 64, 0, 64},
        {0, 64, 0, 64, 64, 64, 0, 64, 64}, {0, 64, 0, 64, 64, 0, 64, 64, 64},
        {0, 0, 0, 0, 64, 64, 0, 0, 64},    {0, 0, 0, 0, 64, 0, 0, 64, 64},
        {64, 0, 0, 64, 64, 64, 64, 64, 0}, {64, 0, 0, 64, 0, 64, 64, 64, 64},
    };
    std::string text = "Cube\r\n";
    for (const auto& t : triangles) {
        for (int k = 0; k < 9; ++k)
            text += std::to_string(t[k] + (k % 3 == 0 ? offset : 0)) + (k < 8 ? " " : "\r\n");
    }
    return text;
}

// The same cube as the one brush of a MAP file.
std::string cube_map(int offset) {
    std::istringstream lines(cube_raw(offset));
    std::string text = "{\r\n\"classname\" \"worldspawn\"\r\n{\r\n", line;
    std::getline(lines, line); // the name
    while (std::getline(lines, line)) {
        std::istringstream numbers(line);
        std::string n[9];
        for (std::string& each : n) numbers >> each;
        text += "( " + n[0] + " " + n[1] + " " + n[2] + " ) ( " + n[3] + " " + n[4] + " " + n[5] +
                " ) ( " + n[6] + " " + n[7] + " " + n[8] + " ) sky1 0 0 0 1 1\r\n";
    }
    return text + "}\r\n}\r\n";
}

// An entry of the folder: a name on disk (bytes) and what it is: "" an input of its own, "old"
// a file of old bytes, "/" a folder, "->target" a symbolic link.
struct entry {
    std::string name;
    std::string what;
};

enum way : unsigned { argument = 1, pipe = 2, dumb_terminal = 4, every_way = 7 };

struct name_row {
    const char* what;
    const char* program;
    std::vector<entry> entries;
    std::string answer; // the file name as given, the bytes of an argument or a line
    int status;
    std::string errors;  // standard error, byte for byte
    std::string read;    // the entry converted, "" for none
    std::string written; // the entry written, "" for none
    unsigned ways = every_way;
    bool line_given = true; // through a pipe: the answer's line, else nothing at all
};

bool is_tri2brush(const name_row& row) {
    return row.program == std::string(tri2brush_program);
}

std::string usage(const char* program, const std::string& words) {
    std::string name = program == std::string(tri2brush_program) ? "tri2brush" : "brush2tri";
    return name + ": " + words + "\nTry '" + name + " --help'.\n";
}

// The inputs' contents, by entry name: each a cube of its own.
std::map<std::string, std::string> make_entries(const temp_dir& dir, const name_row& row) {
    std::map<std::string, std::string> inputs;
    int offset = 0;
    for (const entry& e : row.entries) {
        std::string path = dir.file(e.name);
        fs::create_directories(fs::path(path).parent_path());
        if (e.what == "/") {
            fs::create_directory(path);
        } else if (e.what.starts_with("->")) {
            fs::create_symlink(e.what.substr(2), path);
        } else if (e.what == "old") {
            write_file(path, "old\r\n");
        } else {
            offset += 128;
            inputs[e.name] = is_tri2brush(row) ? cube_raw(offset) : cube_map(offset);
            write_file(path, inputs[e.name]);
        }
    }
    return inputs;
}

// Every entry under the folder with what it holds: a file's bytes, a link's target, a folder.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        std::string name = e.path().lexically_relative(folder).string();
        if (e.is_symlink())
            entries[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            entries[name] = "folder";
        else
            entries[name] = read_file(e.path().string());
    }
    return entries;
}

// What the program makes of an input, converted under a plain name in a folder of its own: the
// oracle for the file written, which needs no rule of names at all.
std::string converted(const name_row& row, const std::string& input) {
    bool raw = is_tri2brush(row);
    temp_dir dir;
    write_file(dir.file(raw ? "in.raw" : "in.map"), input);
    run_result run = run_program(row.program, {dir.path, raw ? "in\nn\nn\n" : "in\n"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    return read_file(dir.file(raw ? "in.map" : "in.raw"));
}

struct outcome {
    int status = -1;
    std::string errors;
    std::string screen; // through an argument or a pipe: standard output
};

outcome by_argument(const name_row& row, const temp_dir& dir) {
    run_options options{dir.path, ""};
    options.arguments = {"--", row.answer};
    if (is_tri2brush(row)) options.arguments.insert(options.arguments.end(), {"n", "n"});
    run_result run = run_program(row.program, options);
    return {run.exit_status, run.errors, run.screen};
}

outcome by_pipe(const name_row& row, const temp_dir& dir) {
    std::string input = row.line_given ? row.answer + "\n" : "";
    if (row.line_given && is_tri2brush(row)) input += "n\nn\n";
    run_result run = run_program(row.program, {dir.path, input});
    return {run.exit_status, run.errors, run.screen};
}

std::string shell_word(std::string_view word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Typed at a dumb terminal, in its own line editing; each answer once its question stands on
// the last row.
outcome by_dumb_terminal(const name_row& row, const temp_dir& dir) {
    temp_dir reports;
    std::string errors = reports.file("errors"), bytes = reports.file("bytes");
    tmux_session session("env TERM=dumb " + shell_word(row.program) + " 2>" + shell_word(errors),
                         100, 24, dir.path);
    tmux_pipe_output(session, bytes);
    outcome got;
    EXPECT_TRUE(tmux_wait_for_last_row(session,
                                       is_tri2brush(row) ? " Input RAW file:" : " Input MAP file:"))
        << tmux_capture(session);
    tmux_send_bytes(session, row.answer);
    tmux_send_keys(session, {"Enter"});
    if (!row.written.empty() && is_tri2brush(row)) {
        for (const char* question : {"Make even?", "Keep decimal points?"}) {
            EXPECT_TRUE(tmux_wait_for_last_row(session, question)) << tmux_capture(session);
            tmux_send_keys(session, {"n", "Enter"});
        }
    }
    got.status = tmux_wait_for_end(session);
    got.errors = read_file(errors);
    // What the program wrote to the terminal, once its last line has come through.
    double deadline = now_seconds() + 60;
    while (!row.written.empty() && read_file(bytes).find("Converting...") == std::string::npos &&
           now_seconds() < deadline) {
        timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    got.screen = read_file(bytes);
    return got;
}

void check_row(const name_row& row) {
    const std::pair<way, const char*> ways[] = {
        {argument, "argument"}, {pipe, "pipe"}, {dumb_terminal, "dumb terminal"}};
    for (const auto& [w, name] : ways) {
        if ((row.ways & w) == 0) continue;
        SCOPED_TRACE(std::string(row.what) + ", by " + name);
        temp_dir dir;
        std::map<std::string, std::string> inputs = make_entries(dir, row);
        std::map<std::string, std::string> before = snapshot(dir.path);
        outcome got = w == argument ? by_argument(row, dir)
                      : w == pipe   ? by_pipe(row, dir)
                                    : by_dumb_terminal(row, dir);
        EXPECT_EQ(got.status, row.status);
        EXPECT_EQ(visible_bytes(got.errors), visible_bytes(row.errors));
        // A name holding the bell's picture shows it; no byte of a name rings.
        EXPECT_EQ(got.screen.find('\a'), std::string::npos) << visible_bytes(got.screen);
        std::map<std::string, std::string> after = snapshot(dir.path);
        if (!row.written.empty()) {
            ASSERT_EQ(inputs.count(row.read), 1u) << "the row names no input it reads";
            EXPECT_EQ(after[row.written], converted(row, inputs[row.read]))
                << visible_bytes(row.written) << " holds another conversion";
            after.erase(row.written);
            before.erase(row.written);
        }
        EXPECT_EQ(after, before) << "other entries changed";
    }
}

const std::string smile = "\u263A", house = "\u2302", bell = "\u2022", theta = "\u0398";
const std::string long_name = std::string(251, 'r') + ".raw"; // 255 bytes, the longest

const name_row rows[] = {
    // A control byte's picture is its one spelling on disk: the raw byte in a name is another
    // name, never taken for it nor rewritten as a case variant of it.
    // clang-format off
    {"the smiling face is not byte 1", tri2brush_program, {{"a" + smile + "b.raw", ""}, {"a\001b.map", "old"}}, "a" + smile + "b", 0, "", "a" + smile + "b.raw", "a" + smile + "b.map"},
    {"the house is not DEL", tri2brush_program, {{"r" + house + ".raw", ""}, {"r\x7F.map", "old"}}, "r" + house, 0, "", "r" + house + ".raw", "r" + house + ".map"},
    {"brush2tri: the smiling face is not byte 1", brush2tri_program, {{"a" + smile + "b.map", ""}, {"a\001b.raw", "old"}}, "a" + smile + "b", 0, "", "a" + smile + "b.map", "a" + smile + "b.raw"},
    {"the spelling given wins over a name of raw control bytes", tri2brush_program, {{"a\001b.raw", ""}, {"a" + smile + "b.raw", ""}}, "a" + smile + "b", 0, "", "a" + smile + "b.raw", "a" + smile + "b.map"},
    {"a name of raw control bytes is found by no answer", tri2brush_program, {{"a\001b.raw", ""}}, "a" + smile + "b", 1, "tri2brush: a" + smile + "b: no such file\n", "", ""},
    {"the bell's picture rings no bell", tri2brush_program, {{"a" + bell + "b.raw", ""}}, "a" + bell + "b", 0, "", "a" + bell + "b.raw", "a" + bell + "b.map"},
    // Taken as code page 437, the Latin-1 e acute would be the Greek theta.
    {"bytes that are not UTF-8", tri2brush_program, {{"caf" + theta + ".raw", ""}}, "caf\xE9", 2, usage(tri2brush_program, "the answer 'caf" + theta + "' holds a byte that is not UTF-8: 0xE9"), "", ""},
    {"the theta itself", tri2brush_program, {{"caf" + theta + ".raw", ""}}, "caf" + theta, 0, "", "caf" + theta + ".raw", "caf" + theta + ".map"},
    // At a dumb terminal a control key is a key, left out as the line editor leaves it out.
    {"a raw control byte in an answer", tri2brush_program, {{"a\001b.raw", ""}, {"a" + smile + "b.raw", ""}}, "a\001b", 2, usage(tri2brush_program, "the answer 'a" + smile + "b' holds a control character: 0x01"), "", "", argument | pipe},
    // The name as given, spaces at its ends too, is tried first.
    {"a space at the end", tri2brush_program, {{"room .raw", ""}, {"room.raw", ""}, {"room.map", "old"}}, "room ", 0, "", "room .raw", "room .map"},
    {"a space at the start", tri2brush_program, {{" room.raw", ""}, {"room.raw", ""}, {"room.map", "old"}}, " room", 0, "", " room.raw", " room.map"},
    {"spaces that name nothing are trimmed", tri2brush_program, {{"room.raw", ""}}, "room  ", 0, "", "room.raw", "room.map"},
    {"an en dash", tri2brush_program, {{"level2.raw", ""}, {"level2.map", "old"}}, "level\u20132", 2, usage(tri2brush_program, "the answer 'level\u20132' holds a character that code page 437 lacks: '\u2013'"), "", ""},
    // Cut to 255 characters, it would be the other file's name.
    {"256 characters", tri2brush_program, {{long_name, ""}}, long_name + "x", 2, usage(tri2brush_program, "the answer '" + std::string(64, 'r') + "...' has 256 characters; an answer has at most 255"), "", ""},
    // An entry of the exact spelling that is no file hides no file of another case (one that
    // is neither in capitals nor in small letters, which are tried before the folder is read).
    {"a folder spelled as given", tri2brush_program, {{"Room.raw", "/"}, {"ROOM.raw", ""}}, "Room.raw", 0, "", "ROOM.raw", "ROOM.map"},
    {"a link to nothing spelled as given", tri2brush_program, {{"Room.raw", "->nowhere.raw"}, {"ROOM.raw", ""}}, "Room.raw", 0, "", "ROOM.raw", "ROOM.map"},
    // "room/" names the folder: its hidden ".raw" is no file of that name.
    {"a name ending in a slash", tri2brush_program, {{"room", "/"}, {"room/.raw", ""}}, "room/", 1, "tri2brush: room/: no such file\n", "", ""},
    // Nothing given is ignored: from a pipe as from arguments. At a terminal the rest of the
    // line is never used, as the person typing it sees.
    {"an answer left over", brush2tri_program, {{"a.map", ""}, {"b.map", ""}}, "a,b", 2, usage(brush2tri_program, "no question is left for the answer 'b'"), "", "", argument | pipe},
    {"an answer left over at a terminal", brush2tri_program, {{"a.map", ""}, {"b.map", ""}}, "a,b", 0, "", "a.map", "a.raw", dumb_terminal},
    {"an empty line", tri2brush_program, {{"room.raw", ""}}, "", 2, usage(tri2brush_program, "no file name given"), "", "", pipe},
    {"no line at all", tri2brush_program, {{"room.raw", ""}}, "", 2, usage(tri2brush_program, "no file name given"), "", "", pipe, false},
    {"an empty argument", tri2brush_program, {{"room.raw", ""}}, "", 2, usage(tri2brush_program, "the file name is empty"), "", "", argument},
    // At a terminal an empty answer is the way to quit.
    {"an empty answer at a terminal", tri2brush_program, {{"room.raw", ""}}, "", 0, "", "", "", dumb_terminal},
    // clang-format on
};

class names_as_given : public testing::TestWithParam<name_row> {};

TEST_P(names_as_given, find_the_file_spelled_so_and_no_other) {
    check_row(GetParam());
}

std::string row_name(const name_row& row) {
    std::string name;
    for (char c : std::string(row.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(each_case, names_as_given, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<name_row>& info) {
                             return row_name(info.param);
                         });

// How often byte stands in the file.
int count_in(const std::string& path, char byte) {
    std::string bytes = read_file(path);
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), byte));
}

// A pasted "level–2" and its own line feed: in the line editor the dash, which code page 437
// lacks, beeps, and the line feed accepts nothing. The paste stands in the line, "level2", until
// the user decides; level2.raw is never converted by it.
TEST(pasted_names, a_paste_keeps_waiting_for_a_real_enter_and_beeps_for_what_it_cannot_take) {
    temp_dir dir;
    write_file(dir.file("room.raw"), cube_raw(0));
    write_file(dir.file("level2.raw"), cube_raw(128));
    std::map<std::string, std::string> before = snapshot(dir.path);
    temp_dir reports;
    std::string bytes = reports.file("bytes");
    tmux_session session(shell_word(tri2brush_program), 60, 14, dir.path);
    ASSERT_TRUE(tmux_wait_for_last_row(session, " Input RAW file:")) << tmux_capture(session);
    tmux_pipe_output(session, bytes);
    tmux_send_text(session, "x");
    ASSERT_TRUE(tmux_wait_for_last_row(session, " Input RAW file: x")) << tmux_capture(session);
    tmux_send_keys(session, {"BSpace"});
    ASSERT_TRUE(tmux_wait_for_last_row(session, " Input RAW file:")) << tmux_capture(session);

    tmux_paste(session, "level\u20132\n");
    ASSERT_TRUE(tmux_wait_for_last_row(session, " Input RAW file: level2"))
        << tmux_capture(session);
    // Two beeps: the dash, the line feed.
    double deadline = now_seconds() + 60;
    while (count_in(bytes, '\a') < 2) {
        ASSERT_LT(now_seconds(), deadline) << visible_bytes(read_file(bytes));
        timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    // A key typed now still edits the same line: nothing was accepted.
    tmux_send_text(session, "x");
    ASSERT_TRUE(tmux_wait_for_last_row(session, " Input RAW file: level2x"))
        << tmux_capture(session);
    EXPECT_EQ(count_in(bytes, '\a'), 2);

    // The user takes it back and gives another name, with a real Enter.
    tmux_send_keys(session, {"Escape"});
    ASSERT_TRUE(tmux_wait_for_last_row(session, " Input RAW file:")) << tmux_capture(session);
    tmux_send_text(session, "room");
    tmux_send_keys(session, {"Enter"});
    for (const char* question : {"Make even?", "Keep decimal points?"}) {
        ASSERT_TRUE(tmux_wait_for_last_row(session, question)) << tmux_capture(session);
        tmux_send_keys(session, {"n", "Enter"});
    }
    EXPECT_EQ(tmux_wait_for_end(session), 0) << tmux_capture(session);
    std::map<std::string, std::string> after = snapshot(dir.path);
    EXPECT_EQ(after.count("level2.map"), 0u);
    ASSERT_EQ(after.count("room.map"), 1u);
    after.erase("room.map");
    EXPECT_EQ(after, before);
    // The paste was marked while the lines were edited, and only then.
    std::string written = read_file(bytes);
    EXPECT_NE(written.find("\x1b[?2004h"), std::string::npos) << visible_bytes(written);
    EXPECT_GT(written.rfind("\x1b[?2004l"), written.rfind("\x1b[?2004h")) << visible_bytes(written);
    EXPECT_GT(written.find("Converting..."), written.rfind("\x1b[?2004l"));
}

} // namespace
