// The Debian package: what it holds, what it depends on, and that it installs and works.
#include "packaging_support.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The tools building and installing the package needs, with the Debian package of each.
const char* const package_tools[][2] = {{"dpkg-deb", "dpkg"},           {"dpkg", "dpkg"},
                                        {"dpkg-shlibdeps", "dpkg-dev"}, {"file", "file"},
                                        {"readelf", "binutils"},        {"ldd", "libc-bin"}};

std::string missing_tool() {
    for (const auto& tool : package_tools)
        if (!tool_exists(tool[0]))
            return std::string(tool[0]) + " is not installed (Debian package " + tool[1] + ")";
    return "";
}

// Builds the package of this build into folder (its own, so tests can run side by side) and
// gives the path of the .deb file.
std::string build_package(const std::string& folder) {
    command_result run = run_command({cpack_program, "-G", "DEB", "--config",
                                      std::string(build_dir) + "/CPackConfig.cmake", "-B", folder},
                                     folder);
    EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
    std::vector<std::string> debs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".deb") debs.push_back(entry.path().string());
    EXPECT_EQ(debs.size(), 1u) << "one package expected in " << folder;
    return debs.empty() ? "" : debs[0];
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string field(const std::string& deb, const std::string& name, const std::string& scratch) {
    command_result run = run_command({"dpkg-deb", "--field", deb, name}, scratch);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    return run.output.substr(0, run.output.find_last_not_of('\n') + 1);
}

// The Debian packages that hold the libraries the program loads itself (its NEEDED entries).
std::vector<std::string> library_packages(const std::string& program, const std::string& scratch) {
    command_result needed = run_command({"readelf", "-d", "-W", program}, scratch);
    command_result resolved = run_command({"ldd", program}, scratch);
    EXPECT_EQ(needed.exit_status, 0) << needed.errors;
    EXPECT_EQ(resolved.exit_status, 0) << resolved.errors;
    std::vector<std::string> packages;
    for (const std::string& line : lines_of(needed.output)) {
        std::size_t open = line.find("(NEEDED)");
        if (open == std::string::npos) continue;
        std::size_t start = line.find('[', open) + 1;
        std::string soname = line.substr(start, line.find(']', start) - start);
        // ldd: "\tlibc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x...)"
        std::string path;
        for (const std::string& l : lines_of(resolved.output)) {
            std::size_t arrow = l.find(" => ");
            if (arrow != std::string::npos && l.substr(0, arrow).find(soname) != std::string::npos)
                path = l.substr(arrow + 4, l.find(" (", arrow) - arrow - 4);
        }
        EXPECT_FALSE(path.empty()) << soname << " not found by ldd";
        // With /lib a link to /usr/lib, dpkg knows a library under only one of the spellings.
        std::vector<std::string> spellings = {path, std::filesystem::canonical(path).string()};
        if (path.rfind("/usr/", 0) == 0)
            spellings.push_back(path.substr(4));
        else
            spellings.push_back("/usr" + path);
        std::string owner;
        for (const std::string& spelling : spellings) {
            command_result search = run_command({"dpkg", "--search", spelling}, scratch);
            if (search.exit_status == 0) {
                owner = search.output.substr(0, search.output.find_first_of(":,"));
                break;
            }
        }
        EXPECT_FALSE(owner.empty()) << "no package holds " << path;
        if (!owner.empty()) packages.push_back(owner);
    }
    return packages;
}

TEST(package, holds_the_programs_and_pages_and_names_their_libraries) {
    if (std::string missing = missing_tool(); !missing.empty()) GTEST_SKIP() << missing;
    temp_dir scratch;
    std::string deb = build_package(scratch.path);
    ASSERT_FALSE(deb.empty());

    // dpkg -c: "-rwxr-xr-x root/root 14392 2026-01-01 00:00 ./usr/bin/tri2brush"
    command_result listing = run_command({"dpkg", "--contents", deb}, scratch.path);
    ASSERT_EQ(listing.exit_status, 0) << listing.errors;
    std::vector<std::string> files;
    for (const std::string& line : lines_of(listing.output)) {
        if (line.empty() || line[0] == 'd') continue;
        EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
        files.push_back(line.substr(line.find(" ./") + 1));
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"./usr/bin/brush2tri", "./usr/bin/tri2brush",
                                               "./usr/share/man/man1/brush2tri.1.gz",
                                               "./usr/share/man/man1/tri2brush.1.gz"}))
        << listing.output;

    EXPECT_EQ(field(deb, "Package", scratch.path), "tri2brush-tools");
    EXPECT_EQ(field(deb, "Version", scratch.path), PROJECT_VERSION_TEXT);
    EXPECT_EQ(field(deb, "Description", scratch.path).rfind("convert between RAW", 0), 0u);
    // Every library the programs load comes from a package the Depends line names.
    std::string depends = field(deb, "Depends", scratch.path);
    EXPECT_NE(depends.find("libc6 (>= "), std::string::npos) << depends;
    for (const char* program : {"tri2brush", "brush2tri"}) {
        for (const std::string& needed :
             library_packages(std::string(build_dir) + "/" + program, scratch.path)) {
            bool named = false;
            std::istringstream entries(depends);
            for (std::string entry; std::getline(entries, entry, ',');) {
                std::size_t start = entry.find_first_not_of(' ');
                std::string name = entry.substr(start, entry.find_first_of(" (|", start) - start);
                if (name == needed) named = true;
            }
            EXPECT_TRUE(named) << program << " loads a library of " << needed
                               << ", which Depends lacks: " << depends;
        }
    }
}

// A scratch root for dpkg: dpkg keeps its database in ROOT/var/lib/dpkg and needs the status
// file and the info and updates folders there before it will work.
std::string make_scratch_root(const std::string& folder) {
    std::string root = folder + "/root";
    for (const char* sub : {"/var/lib/dpkg/info", "/var/lib/dpkg/updates", "/var/log"})
        std::filesystem::create_directories(root + sub);
    write_file(root + "/var/lib/dpkg/status", "");
    return root;
}

// dpkg --root installs below the scratch root and keeps its records there. The scratch database
// knows no other package, so the libraries in Depends count as missing: --force-depends lets
// the install go on (they are present on this system, outside the scratch root). --log keeps
// the system's own /var/log/dpkg.log out of it. A normal user also needs --force-not-root, and
// --force-bad-path because that user's PATH lacks the sbin folders (ldconfig) dpkg looks for.
std::vector<std::string> dpkg_in(const std::string& root) {
    std::string force = "--force-depends";
    if (geteuid() != 0) force += ",not-root,bad-path";
    return {"dpkg", "--root=" + root, "--log=" + root + "/var/log/dpkg.log", force};
}

TEST(package, installs_into_a_scratch_root_runs_and_removes) {
    if (std::string missing = missing_tool(); !missing.empty()) GTEST_SKIP() << missing;
    temp_dir scratch;
    std::string deb = build_package(scratch.path);
    ASSERT_FALSE(deb.empty());
    std::string root = make_scratch_root(scratch.path);

    std::vector<std::string> install = dpkg_in(root);
    install.insert(install.end(), {"--install", deb});
    command_result installed = run_command(install, scratch.path);
    ASSERT_EQ(installed.exit_status, 0) << installed.output << installed.errors;
    command_result status = run_command({"dpkg-query", "--admindir=" + root + "/var/lib/dpkg",
                                         "--show", "--showformat=${Status}", "tri2brush-tools"},
                                        scratch.path);
    EXPECT_EQ(status.output, "install ok installed") << status.errors;
    for (const char* page : {"tri2brush.1.gz", "brush2tri.1.gz"})
        EXPECT_TRUE(path_exists(root + "/usr/share/man/man1/" + page)) << page;

    // The packaged programs do the work: a small RAW file there and back again.
    temp_dir work;
    write_file(work.file("Box.raw"), "Box\n1 2 3 4 5 6 7 8 9\n");
    run_result forth =
        run_program(root + "/usr/bin/tri2brush", {.folder = work.path, .input = "box,n,n\n"});
    EXPECT_EQ(forth.exit_status, 0) << forth.errors;
    ASSERT_TRUE(path_exists(work.file("Box.map"))) << visible_bytes(forth.screen);
    std::filesystem::remove(work.file("Box.raw"));
    run_result back =
        run_program(root + "/usr/bin/brush2tri", {.folder = work.path, .input = "box\n"});
    EXPECT_EQ(back.exit_status, 0) << back.errors; // the NUL byte tri2brush ends with is read
    EXPECT_EQ(visible_bytes(read_file(work.file("Box.raw"))),
              visible_bytes("Brush0\r\n1 2 3 4 5 6 7 8 9\r\n"));

    std::vector<std::string> remove = dpkg_in(root);
    remove.insert(remove.end(), {"--remove", "tri2brush-tools"});
    command_result removed = run_command(remove, scratch.path);
    EXPECT_EQ(removed.exit_status, 0) << removed.output << removed.errors;
    EXPECT_FALSE(path_exists(root + "/usr/bin/tri2brush"));
    EXPECT_FALSE(path_exists(root + "/usr/share/man/man1/brush2tri.1.gz"));
}

} // namespace
