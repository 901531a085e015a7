// Answers given from outside the keyboard, as an argument or as a line from a pipe, keep every
// character they hold: one that code page 437 lacks, one that would become a line break, and an
// answer longer than an answer may be are usage errors before anything is opened, never an
// answer cut or changed into another name. What the user gave is shown on standard error as
// text that cannot move the cursor or forge a line.
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string usage_error(const std::string& program, const std::string& what) {
    return program + ": " + what + "\nTry '" + program + " --help'.\n";
}

std::string lacking(const std::string& answer, const std::string& character) {
    return usage_error("tri2brush", "the answer '" + answer +
                                        "' holds a character that code page 437 lacks: '" +
                                        character + "'");
}

std::string line_break(const std::string& answer, const std::string& character) {
    return usage_error("tri2brush", "the answer '" + answer +
                                        "' holds a character that would become a line break: '" +
                                        character + "'");
}

std::string too_long(std::size_t length) {
    return usage_error("tri2brush", "the answer '" + std::string(64, 'x') + "...' has " +
                                        std::to_string(length) +
                                        " characters; an answer has at most 255");
}

const std::string en_dash = "level\u20132.raw";
const std::string escapes = "\x1b]2;owned\x07\x1b[1A\x1b[2K";
// The same as the screen and the messages show it: the code page 437 pictures of ESC and BEL.
const std::string escapes_shown = "\u2190]2;owned\u2022\u2190[1A\u2190[2K";

struct given_case {
    const char* what;
    std::string answer; // the first answer, given as the first argument or the first piped line
    int status;
    std::string errors;       // standard error, byte for byte
    bool pipe_too;            // the same answer from a pipe gives the same errors and status
    std::string piped_errors; // where a pipe gives other errors than the argument ("": the same)
};

const given_case given_cases[] = {
    // "level2.raw" exists beside: dropping the dash would convert it and report success.
    // clang-format off
    {"an_en_dash", en_dash, 2, lacking(en_dash, "\u2013"), true, ""},
    {"letters_of_another_script", "\u5730\u56F3", 2, lacking("\u5730\u56F3", "\u5730"), true, ""},
    {"a_note_that_is_a_carriage_return", "ro\u266Aom", 2, line_break("ro\u266Aom", "\u266A"), true, ""},
    {"a_ring_that_is_a_line_feed", "ro\u25D9om", 2, line_break("ro\u25D9om", "\u25D9"), true, ""},
    // Bytes that are not UTF-8 could be taken for more than one name (a Latin-1 e acute, 0xE9,
    // is the Greek theta of code page 437): refused, and shown as the code page 437 characters.
    {"bytes_that_are_not_utf8", "caf\x82\xff", 2, usage_error("tri2brush", "the answer 'caf\u00E9\u00A0' holds a byte that is not UTF-8: 0x82"), true, ""},
    {"256_bytes", std::string(256, 'x'), 2, too_long(256), true, ""},
    {"10000_bytes", std::string(10000, 'x'), 2, too_long(10000), true, ""},
    {"an_empty_first_answer", "", 2, usage_error("tri2brush", "the file name is empty"), false, ""},
    // A control byte and its picture would be one name: refused, and shown as pictures.
    {"escape_sequences", escapes, 2, usage_error("tri2brush", "the answer '" + escapes_shown + "' holds a control character: 0x1B"), true, ""},
    {"a_line_feed", "room\nn", 2, usage_error("tri2brush", "the answer 'room\u25D9n' holds a line break"), false, ""},
    {"a_carriage_return_inside", "ro\rom", 2, usage_error("tri2brush", "the answer 'ro\u266Aom' holds a line break"), true, ""},
    // clang-format on
};

// Every entry of the folder with its bytes.
std::map<std::string, std::string> listing(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries[entry.path().filename().string()] = read_file(entry.path().string());
    return entries;
}

void make_files(const temp_dir& dir) {
    write_file(dir.file("level2.raw"), "Floor\r\n1 2 3 4 5 6 7 8 9\r\n");
    write_file(dir.file("level2.map"), "made by hand\r\n");
    write_file(dir.file("room.raw"), "Floor\r\n1 2 3 4 5 6 7 8 9\r\n");
}

// True when the text holds no control byte but the line feeds that end its lines.
bool only_line_feeds(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F) return false;
    }
    return text.empty() || text.back() == '\n';
}

class given_answers : public testing::TestWithParam<given_case> {};

TEST_P(given_answers, keep_every_character_or_are_refused) {
    const given_case& c = GetParam();
    struct way {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
    };
    std::vector<way> ways = {{"argument", {c.answer, "n", "n"}, ""}};
    if (c.pipe_too) ways.push_back({"pipe", {}, c.answer + "\nn\nn\n"});
    for (const way& w : ways) {
        SCOPED_TRACE(w.name);
        temp_dir dir;
        make_files(dir);
        auto before = listing(dir.path);
        run_options options{dir.path, w.input};
        options.arguments = w.arguments;
        run_result run = run_program(tri2brush_program, options);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(visible_bytes(run.errors), visible_bytes(c.errors));
        EXPECT_TRUE(only_line_feeds(run.errors)) << visible_bytes(run.errors);
        EXPECT_EQ(listing(dir.path), before);
        // A usage error from a pipe ends the prompt's line; from an argument nothing is shown.
        if (c.status == 2) {
            EXPECT_EQ(run.screen, std::string(w.input.empty() ? "" : " Input RAW file: \r\n"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(tri2brush, given_answers, testing::ValuesIn(given_cases),
                         [](const testing::TestParamInfo<given_case>& info) {
                             return std::string(info.param.what);
                         });

// What else the user gives reaches standard error only as text to show: an option holding a
// line feed cannot forge a second message line, a second name full of escape sequences cannot
// retitle or redraw the terminal, and a letter of code page 437 goes out as UTF-8.
TEST(given_answers, options_and_surplus_answers_are_shown_as_text) {
    const struct {
        const char* program;
        std::vector<std::string> arguments;
        std::string errors;
    } rows[] = {
        // clang-format off
        {tri2brush_program, {"--x\ntri2brush: converted"}, usage_error("tri2brush", "unknown option '--x\u25D9tri2brush: converted'")},
        {brush2tri_program, {"level.map", escapes}, usage_error("brush2tri", "the answer '" + escapes_shown + "' holds a control character: 0x1B")},
        {brush2tri_program, {"level.map", "caf\u00E9"}, usage_error("brush2tri", "no question is left for the answer 'caf\u00E9'")},
        {tri2brush_program,
         {"-\xC2\x9B"
          "2J"}, // a C1 control that some terminals obey
         usage_error("tri2brush", "unknown option '-\u252C\u00A22J'")},
        // clang-format on
    };
    for (const auto& row : rows) {
        temp_dir dir;
        write_file(dir.file("level.map"), "{\r\n}\r\n");
        run_options options{dir.path, ""};
        options.arguments = row.arguments;
        run_result run = run_program(row.program, options);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(visible_bytes(run.errors), visible_bytes(row.errors));
        EXPECT_TRUE(only_line_feeds(run.errors)) << visible_bytes(run.errors);
        EXPECT_EQ(run.screen, "");
    }
}

// A standard input that fails to be read is no end of the answers: the program stops instead
// of answering "no" and converting.
TEST(given_answers, a_standard_input_that_cannot_be_read_stops_the_program) {
    temp_dir dir;
    write_file(dir.file("room.raw"), "Floor\r\n1 2 3 4 5 6 7 8 9\r\n");
    std::string command = std::string(tri2brush_program) + " room < /";
    run_options options{dir.path, ""};
    options.arguments = {"-c", command};
    run_result run = run_program("/bin/sh", options);
    EXPECT_EQ(run.exit_status, 243);
    EXPECT_EQ(run.errors, error_stop(-13, "tri2brush: reading standard input: Is a directory"));
    EXPECT_EQ(run.screen, " Input RAW file: room\r\nMake even? ");
    EXPECT_FALSE(path_exists(dir.file("room.map")));
}

} // namespace
