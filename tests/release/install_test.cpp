// Installing the programs and their manual pages, and what the pages say.
#include "packaging_support.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

// ---- a copy of the source of their own, built once ----

// Two jobs: the build runs beside the other tests, some of which time a terminal's replies.
const std::vector<std::string> two_jobs = {"CMAKE_BUILD_PARALLEL_LEVEL=2"};

// Copies the source to folder and builds it there, with an install and an uninstall into a
// stage, so that every install test works with a build folder of its own: none touches the
// checkout's build folder, whose manifests record the user's own installs.
void make_install_source(const std::string& folder) {
    std::filesystem::remove_all(folder);
    copy_source(folder);
    temp_dir scratch;
    for (const char* command : {"install", "uninstall"}) {
        command_result run = run_command(
            {folder + "/run", command, "DESTDIR=" + scratch.file("stage")}, scratch.path, two_jobs);
        ASSERT_EQ(run.exit_status, 0) << command << ": " << run.output << run.errors;
    }
    EXPECT_FALSE(path_exists(scratch.file("stage")));
}

// Under ctest the copy lies in the folder SHARED_INSTALL_SOURCE names: install_build makes it
// anew, and ctest runs it first, as the fixture of the other install tests, which take turns in
// it. Elsewhere (the test program run by hand) the first test that needs it makes one of its
// own for the whole run.
std::string install_source() {
    static std::string folder;
    if (!folder.empty()) return folder;
    if (const char* shared = std::getenv("SHARED_INSTALL_SOURCE")) return folder = shared;
    static temp_dir own;
    make_install_source(own.file("source"));
    return folder = own.file("source");
}

TEST(install_build, copies_and_builds_the_source_for_the_install_tests) {
    const char* shared = std::getenv("SHARED_INSTALL_SOURCE");
    if (shared)
        make_install_source(shared);
    else
        EXPECT_FALSE(install_source().empty());
}

// ./run in the copy with the arguments, from the folder, with NAME=value settings.
command_result run_script(const std::vector<std::string>& arguments, const std::string& folder,
                          std::vector<std::string> environment = {}) {
    std::vector<std::string> argv = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", folder,
                                     install_source() + "/run"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    environment.insert(environment.end(), two_jobs.begin(), two_jobs.end());
    return run_command(argv, folder, environment);
}

void install_into(const std::string& destdir, const std::string& prefix,
                  const std::string& scratch) {
    command_result run =
        run_command({cmake_program, "--install", install_source() + "/build", "--prefix", prefix},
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
        std::vector<std::string> arguments = {"install"};
        std::vector<std::string> environment;
        if (c.prefix_argument) arguments.push_back(std::string("PREFIX=") + c.prefix_argument);
        if (c.prefix_variable) environment.push_back(std::string("PREFIX=") + c.prefix_variable);
        (c.destdir_as_argument ? arguments : environment).push_back(destdir);
        command_result run = run_script(arguments, scratch.path, environment);
        ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
        EXPECT_EQ(files_below(scratch.file("stage")), under_prefix(c.installed_under))
            << c.installed_under;
        // The uninstall takes the same settings the same ways.
        arguments[0] = "uninstall";
        run = run_script(arguments, scratch.path, environment);
        ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
        EXPECT_FALSE(path_exists(scratch.file("stage"))) << c.installed_under;
    }
}

TEST(install, run_install_and_uninstall_refuse_an_unknown_argument) {
    for (const std::string command : {"install", "uninstall"}) {
        temp_dir scratch;
        command_result run = run_script({command, "/opt"}, scratch.path);
        EXPECT_EQ(run.exit_status, 2) << command;
        EXPECT_NE(run.errors.find("usage: ./run " + command + " [PREFIX=dir] [DESTDIR=dir]"),
                  std::string::npos)
            << run.errors;
    }
}

// ---- ./run uninstall ----

// Everything below folder, files and folders ("NAME/"), as paths relative to it, sorted; empty
// when folder is not there.
std::vector<std::string> everything_below(const std::string& folder) {
    std::vector<std::string> found;
    if (!path_exists(folder)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string path = std::filesystem::relative(entry.path(), folder).string();
        found.push_back(entry.is_directory() && !entry.is_symlink() ? path + "/" : path);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The manifests of the copy's build folder, which record its installs.
std::vector<std::string> manifests() {
    return everything_below(install_source() + "/build/installs");
}

// The command that the install's last words name for the uninstall: "... ; COMMAND removes it".
std::string named_uninstall(const command_result& install) {
    std::size_t start = install.output.rfind("; ./run uninstall");
    std::size_t end = install.output.rfind(" removes it");
    if (start == std::string::npos || end == std::string::npos || end < start) return "";
    return install.output.substr(start + 2, end - start - 2);
}

TEST(uninstall, removes_what_the_install_put_there_and_the_folders_it_made) {
    struct uninstall_case {
        const char* what;
        std::vector<std::string> folders; // there before, below the scratch folder
        std::vector<std::string> files;
        int installs; // how often the install is run
    };
    const uninstall_case cases[] = {
        // clang-format off
        {"a destination that is not there yet", {}, {}, 1},
        {"beside the files and folders of others", {"stage/usr/share/man/man1", "stage/usr/share/doc/other", "stage/usr/bin"}, {"stage/usr/bin/mine", "stage/usr/share/doc/other/README"}, 1},
        // The second install finds the folders there; the record of the first still has them.
        {"installed twice", {}, {}, 2},
        // clang-format on
    };
    for (const uninstall_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir scratch;
        for (const std::string& folder : c.folders)
            std::filesystem::create_directories(scratch.file(folder));
        for (const std::string& file : c.files) write_file(scratch.file(file), "not ours\n");
        std::vector<std::string> before = everything_below(scratch.path);
        std::vector<std::string> records = manifests();
        std::string destdir = "DESTDIR=" + scratch.file("stage");
        command_result install;
        for (int k = 0; k < c.installs; ++k) {
            install = run_script({"install", "PREFIX=/usr", destdir}, scratch.path);
            ASSERT_EQ(install.exit_status, 0) << install.output << install.errors;
        }
        ASSERT_NE(manifests(), records);
        // The command the install names, as the user would type it.
        std::string command = named_uninstall(install);
        EXPECT_EQ(command, "./run uninstall PREFIX=/usr " + destdir) << install.output;
        command_result removed = run_command(
            {"/bin/bash", "-c", "cd \"$0\" && " + command, install_source()}, scratch.path);
        EXPECT_EQ(removed.exit_status, 0) << removed.output << removed.errors;
        for (const std::string& file : under_prefix(scratch.file("stage/usr")))
            EXPECT_NE(removed.output.find("-- Removing: " + file + "\n"), std::string::npos)
                << removed.output;
        EXPECT_EQ(everything_below(scratch.path), before);
        EXPECT_EQ(manifests(), records);
    }
}

// Only while every file is the one installed: a file changed, gone or made a link (even to the
// same bytes) stops the uninstall before it removes anything, and says which and why.
TEST(uninstall, refuses_and_removes_nothing_when_a_file_is_not_the_one_installed) {
    struct change_case {
        const char* what;
        void (*change)(const std::string& usr); // given the installed /usr
        std::string message;                    // after "run: " and that folder
    };
    const change_case cases[] = {
        // clang-format off
        {"a file changed", [](const std::string& usr) { write_file(usr + "/bin/tri2brush", "#!/bin/sh\n"); }, "/bin/tri2brush differs from what was installed"},
        {"a file gone", [](const std::string& usr) {std::filesystem::remove(usr + "/share/man/man1/brush2tri.1.gz");}, "/share/man/man1/brush2tri.1.gz is not there"},
        {"a file made a link to the same bytes", [](const std::string& usr) {std::filesystem::rename(usr + "/bin/brush2tri", usr + "/../brush2tri"); std::filesystem::create_symlink("../../brush2tri", usr + "/bin/brush2tri");}, "/bin/brush2tri is now a symbolic link"},
        {"a file made a folder", [](const std::string& usr) {std::filesystem::remove(usr + "/share/doc/tri2brush-tools/copyright"); std::filesystem::create_directory(usr + "/share/doc/tri2brush-tools/copyright");}, "/share/doc/tri2brush-tools/copyright is no longer a file"},
        // clang-format on
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir scratch;
        std::vector<std::string> records = manifests();
        std::string usr = scratch.file("stage/usr");
        std::vector<std::string> settings = {"PREFIX=/usr", "DESTDIR=" + scratch.file("stage")};
        std::vector<std::string> arguments = {"install"};
        arguments.insert(arguments.end(), settings.begin(), settings.end());
        command_result install = run_script(arguments, scratch.path);
        ASSERT_EQ(install.exit_status, 0) << install.output << install.errors;
        c.change(usr);
        std::vector<std::string> changed = everything_below(scratch.path);
        arguments[0] = "uninstall";
        command_result refused = run_script(arguments, scratch.path);
        EXPECT_EQ(refused.exit_status, 1) << refused.output;
        EXPECT_NE(refused.errors.find("run: " + usr + c.message + "\n"), std::string::npos)
            << refused.errors;
        EXPECT_NE(refused.errors.find("run: nothing removed;"), std::string::npos)
            << refused.errors;
        EXPECT_EQ(refused.output, "");
        EXPECT_EQ(everything_below(scratch.path), changed);
        // The record stays for the next try; the test takes it away.
        std::vector<std::string> now = manifests();
        ASSERT_EQ(now.size(), records.size() + 1);
        for (const std::string& manifest : now)
            if (std::find(records.begin(), records.end(), manifest) == records.end())
                std::filesystem::remove(install_source() + "/build/installs/" + manifest);
    }
}

// The uninstall goes by the destination, DESTDIR and PREFIX together. A staged install into a
// prefix is not an install into that prefix on the live system, even where the live files are
// the same bytes (a package's, say): the uninstall of one leaves the other alone, and without a
// record it removes nothing and names the installs it has a record of.
TEST(uninstall, goes_by_the_destination_and_never_takes_a_staged_install_for_the_live_one) {
    temp_dir scratch;
    std::vector<std::string> records = manifests();
    std::string live = scratch.file("live"), stage = scratch.file("stage");
    // The live files first, as a package would have put them there.
    install_into("/", live, scratch.path);
    std::vector<std::string> live_files = files_below(live);
    ASSERT_EQ(live_files, installed_files);
    // A staged install, its DESTDIR given relative to the current folder.
    command_result staged =
        run_script({"install", "PREFIX=" + live, "DESTDIR=stage"}, scratch.path);
    ASSERT_EQ(staged.exit_status, 0) << staged.output << staged.errors;
    ASSERT_EQ(files_below(stage + live), files_below(live));

    // Without a record of the live destination nothing is removed, and the staged one is named.
    command_result unrecorded = run_script({"uninstall", "PREFIX=" + live}, scratch.path);
    EXPECT_EQ(unrecorded.exit_status, 1);
    EXPECT_NE(unrecorded.errors.find("run: no install into " + live + " is recorded"),
              std::string::npos)
        << unrecorded.errors;
    EXPECT_NE(unrecorded.errors.find("the install that ./run uninstall PREFIX=" + live +
                                     " DESTDIR=" + stage + " removes"),
              std::string::npos)
        << unrecorded.errors;
    EXPECT_EQ(files_below(live), live_files);

    // A live install into the same prefix, then each uninstall removes its own files alone, the
    // staged one given from another folder with DESTDIR made absolute.
    command_result installed = run_script({"install", "PREFIX=" + live}, scratch.path);
    ASSERT_EQ(installed.exit_status, 0) << installed.output << installed.errors;
    command_result unstaged =
        run_script({"uninstall", "PREFIX=" + live, "DESTDIR=" + stage}, install_source());
    EXPECT_EQ(unstaged.exit_status, 0) << unstaged.output << unstaged.errors;
    EXPECT_FALSE(path_exists(stage));
    EXPECT_EQ(files_below(live), live_files);
    command_result uninstalled = run_script({"uninstall", "PREFIX=" + live}, scratch.path);
    EXPECT_EQ(uninstalled.exit_status, 0) << uninstalled.output << uninstalled.errors;
    // The live install replaced the files that were there and took them away; their folders
    // were there before it, and stay.
    EXPECT_EQ(files_below(live), std::vector<std::string>{});
    EXPECT_TRUE(path_exists(live + "/share/doc/tri2brush-tools"));
    EXPECT_EQ(manifests(), records);

    // Nothing recorded at all: nothing to name.
    command_result again = run_script({"uninstall", "PREFIX=" + live}, scratch.path);
    EXPECT_EQ(again.exit_status, 1);
    EXPECT_NE(again.errors.find("nothing removed"), std::string::npos) << again.errors;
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
        // clang-format off
        {"tri2brush", "BOX.RAW", "box\nn\nn\n", "Output MAP file: BOX.MAP\r\nConverting...\r\n", "BOX.MAP", read_file(examples + "/BOX.MAP"), 0},
        // The room is the manual pages' example: its groups are no solids, and it is told.
        {"tri2brush", "ROOM.RAW", "room\nn\nn\n", "Output MAP file: ROOM.MAP\r\nConverting...\r\n", "ROOM.MAP", read_file(examples + "/ROOM.MAP"), 0, true},
        // The brush names of tri2brush are no brush-name comments, so counter names come back.
        {"brush2tri", "ROOM.MAP", "room\n", "Output RAW file: ROOM.RAW\r\nConverting...\r\n", "ROOM.RAW", room_raw_back, 0},
        // clang-format on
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
        // clang-format off
        {"tri2brush.1", {"Input RAW file:", "Make even?", "Keep decimal points?", "Output MAP file:", "2 (error 2)", "Try 'tri2brush --help'.", "tri2brush room n n", "tri2brush: cannot create ROOM.MAP: Permission denied", "tri2brush: ROOM.RAW, line 12: a number too large for a real"}},
        {"brush2tri.1", {"Input MAP file:", "Output RAW file:", "Try 'brush2tri --help'.", "brush2tri room", "brush2tri: cannot create LEVEL.RAW: Permission denied", "brush2tri: LEVEL.MAP: read past its end after a \"{\" on its last line"}},
        // clang-format on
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
