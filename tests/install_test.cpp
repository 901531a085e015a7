// Installing the programs and their manual pages, and what the pages say.
#include "packaging_support.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> installed_files = {
    "bin/brush2tri",
    "bin/tri2brush",
    "share/doc/tri2brush-tools/changelog.gz",
    "share/doc/tri2brush-tools/copyright",
    "share/man/man1/brush2tri.1.gz",
    "share/man/man1/tri2brush.1.gz",
};

// Every installed file with the prefix in front, as files_below gives them.
std::vector<std::string> under_prefix(const std::string& prefix) {
    std::vector<std::string> paths;
    for (const std::string& file : installed_files) paths.push_back(prefix + "/" + file);
    return paths;
}

void install_into(const std::string& destdir, const std::string& prefix,
                  const std::string& scratch) {
    command_result run = run_command({cmake_program, "--install", build_dir, "--prefix", prefix},
                                     scratch, {"DESTDIR=" + destdir});
    ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
}

TEST(install, puts_the_programs_in_bin_and_the_pages_in_man1) {
    temp_dir scratch;
    std::string stage = scratch.file("stage");
    install_into(stage, "/opt/level tools", scratch.path);
    ASSERT_EQ(files_below(stage), under_prefix("opt/level tools"));
    for (const char* program : {"tri2brush", "brush2tri"}) {
        std::string installed = stage + "/opt/level tools/bin/" + program;
        EXPECT_TRUE(is_executable(installed)) << installed;
        // The page is the source page, compressed.
        std::string page = stage + "/opt/level tools/share/man/man1/" + program + ".1.gz";
        command_result unpacked = run_command({"gzip", "-dc", page}, scratch.path);
        ASSERT_EQ(unpacked.exit_status, 0) << unpacked.errors;
        EXPECT_EQ(unpacked.output, read_file(std::string(source_dir) + "/man/" + program + ".1"));
    }
}

// The run script's install: PREFIX and DESTDIR as arguments or from the environment, an
// argument winning over the environment.
TEST(install, run_install_takes_prefix_and_destdir_as_arguments_or_settings) {
    struct install_case {
        const char* prefix_argument; // or nullptr
        const char* prefix_variable; // or nullptr
        bool destdir_as_argument;    // else in the environment
        const char* installed_under; // below DESTDIR
    };
    const install_case cases[] = {
        {"/opt/t2b", nullptr, true, "opt/t2b"},
        {nullptr, nullptr, false, "usr/local"},
        {nullptr, "/usr", true, "usr"},
        {"/opt/b", "/opt/a", false, "opt/b"},
    };
    for (const install_case& c : cases) {
        temp_dir scratch;
        std::string destdir = "DESTDIR=" + scratch.file("stage");
        std::vector<std::string> argv = {std::string(source_dir) + "/run", "install"};
        std::vector<std::string> environment;
        if (c.prefix_argument) argv.push_back(std::string("PREFIX=") + c.prefix_argument);
        if (c.prefix_variable) environment.push_back(std::string("PREFIX=") + c.prefix_variable);
        (c.destdir_as_argument ? argv : environment).push_back(destdir);
        command_result run = run_command(argv, scratch.path, environment);
        ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
        EXPECT_EQ(files_below(scratch.file("stage")), under_prefix(c.installed_under))
            << c.installed_under;
    }
}

TEST(install, run_install_refuses_an_unknown_argument) {
    temp_dir scratch;
    command_result run =
        run_command({std::string(source_dir) + "/run", "install", "/opt"}, scratch.path);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.errors.find("usage: ./run install [PREFIX=dir] [DESTDIR=dir]"), std::string::npos)
        << run.errors;
}

// The examples a newcomer converts first, each with the installed program in a folder that
// holds a copy of it.
const std::string room_raw_back = "Brush0\r\n"
                                  "0 0 0 64 0 0 64 64 0\r\n"
                                  "-16 8 0 48 8 0 48 72 0\r\n"
                                  "Brush1\r\n"
                                  "0 64 0 64 64 0 64 64 32\r\n";

TEST(install, installed_programs_convert_the_examples) {
    std::string examples = examples_dir;
    struct conversion_case {
        const char* program;
        const char* example;
        const char* answers;
        const char* screen_text;
        const char* output_name;
        std::string output;
        int exit_status;
        bool warned = false; // the run writes warnings on standard error
    };
    const conversion_case cases[] = {
        // The box is the file to try: a solid as editors want one, converted without a word.
        {"tri2brush", "BOX.RAW", "box\nn\nn\n", "Output MAP file: BOX.MAP\r\nConverting...\r\n",
         "BOX.MAP", read_file(examples + "/BOX.MAP"), 0},
        // The room is the manual pages' example: its groups are no solids, and it is told.
        {"tri2brush", "ROOM.RAW", "room\nn\nn\n", "Output MAP file: ROOM.MAP\r\nConverting...\r\n",
         "ROOM.MAP", read_file(examples + "/ROOM.MAP"), 0, true},
        // The brush names of tri2brush are no brush-name comments, so counter names come back.
        {"brush2tri", "ROOM.MAP", "room\n", "Output RAW file: ROOM.RAW\r\nConverting...\r\n",
         "ROOM.RAW", room_raw_back, 0},
    };
    temp_dir scratch;
    std::string stage = scratch.file("stage");
    install_into(stage, "/usr", scratch.path);
    for (const conversion_case& c : cases) {
        temp_dir work;
        copy_file(examples + "/" + c.example, work.file(c.example));
        run_result run =
            run_program(stage + "/usr/bin/" + c.program, {.folder = work.path, .input = c.answers});
        EXPECT_EQ(run.exit_status, c.exit_status) << c.program << ": " << run.errors;
        EXPECT_EQ(run.errors.empty(), !c.warned) << c.example << ": " << run.errors;
        EXPECT_NE(run.screen.find(c.screen_text), std::string::npos)
            << c.program << ": " << visible_bytes(run.screen);
        ASSERT_TRUE(path_exists(work.file(c.output_name))) << c.program;
        EXPECT_EQ(visible_bytes(read_file(work.file(c.output_name))), visible_bytes(c.output))
            << c.program;
    }
}

// groff itself reports every macro or character a page uses wrongly; a page must give none,
// on the devices man uses for terminals and for printing.
TEST(manual_pages, format_without_any_warning) {
    if (!tool_exists("groff")) GTEST_SKIP() << "groff is not installed (Debian package groff-base)";
    temp_dir scratch;
    for (const char* page : {"tri2brush.1", "brush2tri.1"}) {
        for (const char* device : {"-Tutf8", "-Tascii", "-Tps"}) {
            command_result run = run_command(
                {"groff", "-man", "-ww", "-z", device, std::string(source_dir) + "/man/" + page},
                scratch.path);
            EXPECT_EQ(run.exit_status, 0) << page << " " << device;
            EXPECT_EQ(run.errors, "") << page << " " << device;
        }
    }
}

// The page as a reader sees it, on one long line per paragraph, spaces collapsed.
std::string rendered_text(const std::string& page, const std::string& scratch) {
    command_result run =
        run_command({"groff", "-man", "-Tutf8", "-rLL=5000n", "-rHY=0", "-P-cbu", page}, scratch);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    std::string text;
    for (std::size_t k = 0; k < run.output.size(); ++k) {
        char c = run.output[k];
        if (run.output.compare(k, 3, "\xE2\x88\x92") == 0) { // U+2212, the minus sign
            text += '-';
            k += 2;
        } else if (c == ' ' || c == '\n') {
            if (!text.empty() && text.back() != ' ') text += ' ';
        } else {
            text += c;
        }
    }
    return text;
}

// What the programs show, and each exit status with the error number it comes from: a reader
// who meets one of them must find it in the page.
TEST(manual_pages, show_every_message_and_every_exit_status) {
    if (!tool_exists("groff")) GTEST_SKIP() << "groff is not installed (Debian package groff-base)";
    const std::vector<std::string> common = {"\xE2\x96\xA0 No input file.",
                                             "\xE2\x96\xA0 Filenames must differ.",
                                             "\xE2\x96\xA0 This file is empty!",
                                             "Converting...",
                                             "VORTALINE Runtime Error -024",
                                             "1 (a refusal)",
                                             "62 (error 62)",
                                             "232 (error -24)",
                                             "243 (error -13)",
                                             "228 (error -28)",
                                             "21 (error 21,",
                                             "22 (error 22,",
                                             "24 (error 24,",
                                             "244 (error -12,",
                                             "14 (error 14,",
                                             "8 (error 8,",
                                             "Ctrl+C",
                                             "--help",
                                             "--version",
                                             "a usage error on the command line",
                                             "37 %"};
    struct page_case {
        const char* page;
        std::vector<std::string> texts;
    };
    const page_case cases[] = {
        {"tri2brush.1",
         {"Input RAW file:", "Make even?", "Keep decimal points?",
          "Output MAP file:", "2 (error 2)", "Try 'tri2brush --help'.", "tri2brush room n n",
          "tri2brush: cannot create ROOM.MAP: Permission denied",
          "tri2brush: ROOM.RAW, line 12: a number too large for a real"}},
        {"brush2tri.1",
         {"Input MAP file:", "Output RAW file:", "Try 'brush2tri --help'.", "brush2tri room",
          "brush2tri: cannot create LEVEL.RAW: Permission denied",
          "brush2tri: LEVEL.MAP: read past its end after a \"{\" on its last line"}},
    };
    temp_dir scratch;
    for (const page_case& c : cases) {
        std::string text = rendered_text(std::string(source_dir) + "/man/" + c.page, scratch.path);
        std::vector<std::string> wanted = common;
        wanted.insert(wanted.end(), c.texts.begin(), c.texts.end());
        for (const std::string& t : wanted)
            EXPECT_NE(text.find(t), std::string::npos) << c.page << " lacks: " << t;
    }
}

// The version in the pages' header is the one the programs print with --version.
TEST(manual_pages, name_the_version_of_the_programs) {
    for (const char* page : {"tri2brush.1", "brush2tri.1"}) {
        std::string text = read_file(std::string(source_dir) + "/man/" + page);
        std::size_t header = text.find("\n.TH ");
        ASSERT_NE(header, std::string::npos) << page;
        std::string line = text.substr(header + 1, text.find('\n', header + 1) - header - 1);
        EXPECT_NE(line.find("\"tri2brush tools " PROGRAM_VERSION "\""), std::string::npos)
            << page << ": " << line;
    }
}

} // namespace
