// What the run script installs on a machine that lacks everything: each command asks for the
// Debian packages it needs and for no others, so converting a file never pulls in test tools.
#include "packaging_support.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A copy of the run script alone in a folder with no build, and a folder of stand-ins that come
// first in PATH: dpkg-query knows no package, and apt-get fails, which ends the script before it
// builds anything.
struct bare_machine {
    temp_dir scratch;
    std::string source = scratch.file("source");
    std::string tools = scratch.file("tools");

    bare_machine() {
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(tools);
        std::filesystem::copy_file(std::string(source_dir) + "/run", source + "/run");
        write_tool("dpkg-query", "exit 1\n");
        write_tool("apt-get", "exit 1\n");
    }

    void write_tool(const std::string& name, const std::string& body) {
        std::string path = tools + "/" + name;
        write_file(path, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
    }

    command_result run(const std::vector<std::string>& arguments,
                       std::vector<std::string> environment) {
        std::vector<std::string> argv = {source + "/run"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const char* path = std::getenv("PATH");
        environment.push_back("PATH=" + tools + ":" + (path ? path : "/usr/bin:/bin"));
        return run_command(argv, scratch.path, environment);
    }
};

std::vector<std::string> sorted_words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    std::sort(words.begin(), words.end());
    return words;
}

// The packages the script names: as root it says "run: installing A B" and hands them to
// apt-get install; as another user it lists them as missing and stops.
std::vector<std::string> asked_for(const command_result& run) {
    for (const char* lead : {"run: installing ", "run: missing packages: "}) {
        std::size_t start = run.errors.find(lead);
        if (start == std::string::npos) continue;
        start += std::string(lead).size();
        std::size_t end = run.errors.find_first_of("(\n", start);
        return sorted_words(run.errors.substr(start, end - start));
    }
    return {};
}

const std::vector<std::string> program_packages = {"g++", "cmake", "ninja-build"};

std::vector<std::string> with_programs(std::vector<std::string> more) {
    more.insert(more.end(), program_packages.begin(), program_packages.end());
    std::sort(more.begin(), more.end());
    return more;
}

TEST(run_script, each_command_installs_only_what_it_needs) {
    struct command_case {
        std::vector<std::string> arguments;
        std::vector<std::string> packages;
        std::vector<std::string> environment = {};
    };
    const std::string contact = "PACKAGE_CONTACT=Jane Doe <jane@example.org>";
    const command_case cases[] = {
        // clang-format off
        {{"tri2brush"}, with_programs({})},
        {{"brush2tri"}, with_programs({})},
        {{"install", "PREFIX=/opt/t2b"}, with_programs({})},
        // The uninstall needs no package; here it finds no record of an install and stops.
        {{"uninstall", "PREFIX=/opt/t2b"}, {}},
        {{"package"}, with_programs({"dpkg-dev", "file"}), {contact}},
        // Without a maintainer it stops before it installs anything.
        {{"package"}, {}, {"PACKAGE_CONTACT="}},
        {{"bench"}, with_programs({"libbenchmark-dev"})},
        {{"fuzz", "1"}, with_programs({"clang", "libclang-rt-14-dev"})},
        // Everything a test uses: GoogleTest, tmux for the terminal, groff for the manual
        // pages, dpkg-dev and file for the package and lintian to judge it, valgrind, clang
        // for the fuzz targets, Google Benchmark for the optimised build's benchmarks, Vim to
        // jump to the warnings.
        {{"test"}, with_programs({"libgtest-dev", "libgmock-dev", "libbenchmark-dev", "tmux", "dpkg-dev", "file", "groff-base", "valgrind", "clang", "libclang-rt-14-dev", "lintian", "vim"})},
        // clang-format on
    };
    for (const command_case& c : cases) {
        bare_machine machine;
        command_result run = machine.run(c.arguments, c.environment);
        std::string command = c.arguments[0];
        EXPECT_NE(run.exit_status, 0) << command << ": went on without its packages";
        EXPECT_EQ(asked_for(run), c.packages) << command << ": " << run.errors;
        // Nothing was built: the script stopped where the packages were missing.
        EXPECT_FALSE(path_exists(machine.source + "/build")) << command;
    }
}

// The lines of a ctest log for one test with the output GoogleTest wrote.
std::string logged_test(int number, const std::string& name, const std::string& output) {
    std::string count = std::to_string(number) + "/3";
    return count + " Testing: " + name + "\n" + count + " Test: " + name +
           "\nCommand: \"/build/test/x_test\" \"--gtest_filter=" + name +
           "\"\nOutput:\n----------------------------------------------------------\n"
           "Running main() from ./googletest/src/gtest_main.cc\n[ RUN      ] " +
           name + "\n" + output +
           "<end of output>\nTest time =   0.02 sec\n"
           "----------------------------------------------------------\n";
}

// ctest names a skipped test alone; ./run test prints the reasons from ctest's log after it.
TEST(run_script, the_reasons_of_skipped_tests_come_from_the_ctest_log) {
    temp_dir scratch;
    std::string log = scratch.file("LastTest.log");
    std::string script = std::string(source_dir) + "/tests/skip_reasons.sh";
    write_file(log, "Start testing: Jan 02 11:33 UTC\n" +
                        logged_test(1, "manual_pages.format",
                                    "/src/tests/install_test.cpp:143: Skipped\n"
                                    "groff is not installed\n(Debian package groff-base)\n"
                                    "[  SKIPPED ] manual_pages.format (0 ms)\n") +
                        logged_test(2, "install.works",
                                    "a line that ends: Skipped\n[       OK ] install.works\n") +
                        logged_test(3, "package.silent",
                                    "/src/tests/package_test.cpp:9: Skipped\n\n"
                                    "[  SKIPPED ] package.silent (0 ms)\n"));
    command_result run = run_command({script, log}, scratch.path);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.output, "\nWhy tests were skipped:\n"
                          "\tmanual_pages.format: groff is not installed (Debian package "
                          "groff-base)\n"
                          "\tpackage.silent: (no reason given)\n");
    // No skipped test, or no log: nothing.
    write_file(log, logged_test(1, "install.works", "[       OK ] install.works\n"));
    EXPECT_EQ(run_command({script, log}, scratch.path).output, "");
    EXPECT_EQ(run_command({script, scratch.file("none")}, scratch.path).output, "");
}

} // namespace
