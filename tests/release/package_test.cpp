// The Debian package: what it holds, what it depends on, its copyright file and changelog,
// that lintian accepts it, and that it installs and works.
#include "packaging_support.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <iostream>
#include <map>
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

// The .deb file in folder; "" (and a failure) unless there is exactly one.
std::string deb_in(const std::string& folder) {
    std::vector<std::string> debs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".deb") debs.push_back(entry.path().string());
    EXPECT_EQ(debs.size(), 1u) << "one package expected in " << folder;
    return debs.size() == 1 ? debs[0] : "";
}

// Builds the package of this build into folder and gives the path of the .deb file.
std::string build_package(const std::string& folder) {
    command_result run = run_command({cpack_program, "-G", "DEB", "--config",
                                      std::string(build_dir) + "/CPackConfig.cmake", "-B", folder},
                                     folder);
    EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
    return deb_in(folder);
}

// ---- the package of this build, made once for the tests that look at it ----

// Under ctest the package lies in the folder SHARED_PACKAGE_FOLDER names: package_build below
// makes it there anew, and ctest runs it first, as the fixture of the tests of built_package.
// Elsewhere (the test program run by hand) "": each suite makes a package of its own.
std::string shared_package_folder() {
    const char* folder = std::getenv("SHARED_PACKAGE_FOLDER");
    return folder ? folder : "";
}

TEST(package_build, makes_one_package_of_this_build) {
    if (std::string missing = missing_tool(); !missing.empty()) GTEST_SKIP() << missing;
    std::string folder = shared_package_folder();
    if (folder.empty()) {
        temp_dir scratch;
        EXPECT_FALSE(build_package(scratch.path).empty());
        return;
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(build_package(folder).empty());
}

// The tests that look at the package: all of them at one package, made once.
class built_package : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!missing_tool().empty()) return;
        std::string folder = shared_package_folder();
        if (folder.empty()) {
            own_folder = new temp_dir;
            deb = build_package(own_folder->path);
        } else {
            deb = deb_in(folder);
        }
    }
    static void TearDownTestSuite() {
        delete own_folder;
        own_folder = nullptr;
    }
    void SetUp() override {
        if (std::string missing = missing_tool(); !missing.empty()) GTEST_SKIP() << missing;
        ASSERT_FALSE(deb.empty()) << "no package was made";
    }

    static std::string deb; // the .deb file
    temp_dir scratch;       // the test's own folder for what it unpacks and runs

  private:
    static temp_dir* own_folder; // where the suite made the package, when it did
};
std::string built_package::deb;
temp_dir* built_package::own_folder = nullptr;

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

TEST_F(built_package, holds_the_programs_and_pages_and_names_their_libraries) {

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
                                               "./usr/share/doc/tri2brush-tools/changelog.gz",
                                               "./usr/share/doc/tri2brush-tools/copyright",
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

// ---- the copyright file and the changelog ----

const std::string doc_folder = "/usr/share/doc/tri2brush-tools";

// Unpacks the package's files below folder.
void unpack(const std::string& deb, const std::string& folder, const std::string& scratch) {
    command_result run = run_command({"dpkg-deb", "--extract", deb, folder}, scratch);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
}

// One paragraph of a machine-readable copyright file: each field's value with its continuation
// lines, the one space in front of them removed and a lone "." made an empty line again.
using paragraph = std::map<std::string, std::string>;

std::vector<paragraph> dep5_paragraphs(const std::string& text) {
    std::vector<paragraph> paragraphs;
    paragraph current;
    std::string field_name;
    for (const std::string& line : lines_of(text + "\n")) {
        if (line.empty()) {
            if (!current.empty()) paragraphs.push_back(current);
            current.clear();
            field_name.clear();
        } else if (line[0] == ' ' || line[0] == '\t') {
            EXPECT_FALSE(field_name.empty()) << "a continuation line outside a field: " << line;
            std::string rest = line.substr(1);
            current[field_name] += "\n" + (rest == "." ? std::string() : rest);
        } else {
            std::size_t colon = line.find(':');
            EXPECT_NE(colon, std::string::npos) << "not a field: " << line;
            if (colon == std::string::npos) continue;
            field_name = line.substr(0, colon);
            EXPECT_EQ(current.count(field_name), 0u) << "field twice: " << field_name;
            std::size_t start = line.find_first_not_of(' ', colon + 1);
            current[field_name] = start == std::string::npos ? "" : line.substr(start);
        }
    }
    if (!current.empty()) paragraphs.push_back(current);
    return paragraphs;
}

std::string first_line(const std::string& value) {
    return value.substr(0, value.find('\n'));
}

// The licence text of LICENSE as the copyright file holds it: from its first paragraph after
// the copyright line on.
std::string license_text() {
    std::string text = read_file(std::string(source_dir) + "/LICENSE");
    std::size_t holder = text.find("\nCopyright (c) ");
    std::size_t start = text.find_first_not_of('\n', text.find('\n', holder + 1));
    std::string body = text.substr(start);
    return body.substr(0, body.find_last_not_of('\n') + 1);
}

// Every file of the source's test corpus, as a path from the top of the source.
std::vector<std::string> corpus_files() {
    std::vector<std::string> files;
    for (const std::string& file : files_below(std::string(source_dir) + "/tests/corpus"))
        files.push_back("tests/corpus/" + file);
    return files;
}

TEST_F(built_package, copyright_file_is_machine_readable_and_covers_every_file) {
    std::string files = scratch.file("files");
    unpack(deb, files, scratch.path);
    std::string text = read_file(files + doc_folder + "/copyright");
    std::vector<paragraph> paragraphs = dep5_paragraphs(text);
    ASSERT_GE(paragraphs.size(), 2u) << text;

    // The header names the format; every other paragraph is a Files paragraph with a copyright
    // and a licence, or a stand-alone licence text.
    EXPECT_EQ(paragraphs[0]["Format"],
              "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    std::vector<paragraph> file_paragraphs;
    std::vector<std::string> license_texts; // the names of stand-alone licence paragraphs
    for (std::size_t k = 1; k < paragraphs.size(); ++k) {
        paragraph& p = paragraphs[k];
        EXPECT_TRUE(p.count("License")) << "paragraph " << k << " has no License";
        if (p.count("Files")) {
            EXPECT_TRUE(p.count("Copyright")) << "Files: " << p["Files"] << " has no Copyright";
            file_paragraphs.push_back(p);
        } else {
            license_texts.push_back(first_line(p["License"]));
        }
    }
    // A licence named without its text must have it in a paragraph of its own.
    for (paragraph& p : file_paragraphs) {
        if (p["License"].find('\n') != std::string::npos) continue;
        EXPECT_NE(std::find(license_texts.begin(), license_texts.end(), p["License"]),
                  license_texts.end())
            << "no text for the licence " << p["License"];
    }

    // Everything is the project's, under its own licence, word for word as in LICENSE, except
    // the test corpus, whose files keep their own licences (the last matching paragraph wins).
    ASSERT_FALSE(file_paragraphs.empty());
    paragraph& all = file_paragraphs[0];
    EXPECT_EQ(all["Files"], "*");
    EXPECT_EQ(all["Copyright"], "2026 The tri2brush tools authors");
    EXPECT_EQ(first_line(all["License"]), "Expat");
    EXPECT_EQ(all["License"].substr(all["License"].find('\n') + 1), license_text());
    std::string corpus_text;
    for (const std::string& file : corpus_files()) {
        const paragraph* last = nullptr;
        for (const paragraph& p : file_paragraphs) {
            std::istringstream patterns(p.at("Files"));
            for (std::string pattern; patterns >> pattern;)
                if (fnmatch(pattern.c_str(), file.c_str(), 0) == 0) last = &p;
        }
        ASSERT_NE(last, nullptr) << file << " is in no Files paragraph";
        EXPECT_NE(first_line(last->at("License")), "Expat") << file;
        corpus_text = last->at("License");
    }
    // The corpus paragraph names each licence text that travels with the corpus files.
    for (const std::string& file : corpus_files()) {
        std::string name = file.substr(std::string("tests/corpus/").size());
        std::string extension = std::filesystem::path(name).extension().string();
        if (extension == ".map" || extension == ".raw" || extension == ".RAW" ||
            name == "PROVENANCE.md")
            continue;
        EXPECT_NE(corpus_text.find(name), std::string::npos)
            << "the copyright file does not name the licence text " << name;
    }
}

// The versions of CHANGELOG.md's release headings ("## 1.1.0 (...)"), newest first.
std::vector<std::string> changelog_versions() {
    std::vector<std::string> versions;
    for (const std::string& line : lines_of(read_file(std::string(source_dir) + "/CHANGELOG.md")))
        if (line.rfind("## ", 0) == 0) versions.push_back(line.substr(3, line.find(' ', 3) - 3));
    return versions;
}

// What dpkg-parsechangelog finds in a Debian changelog: one field of every entry, in order.
std::vector<std::string> changelog_field(const std::string& changelog, const std::string& name,
                                         const std::string& scratch) {
    command_result run = run_command(
        {"dpkg-parsechangelog", "-l", changelog, "--all", "--format", "rfc822"}, scratch);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    std::vector<std::string> values;
    for (const std::string& line : lines_of(run.output))
        if (line.rfind(name + ": ", 0) == 0) values.push_back(line.substr(name.size() + 2));
    return values;
}

TEST_F(built_package, changelog_is_debians_form_of_changelog_md) {
    std::string files = scratch.file("files");
    unpack(deb, files, scratch.path);
    // A native package (no Debian revision) carries one changelog, under this name.
    EXPECT_FALSE(path_exists(files + doc_folder + "/changelog.Debian.gz"));
    std::string packed = read_file(files + doc_folder + "/changelog.gz");

    // gzip -9n: no file name, no time stamp (so the bytes never change), best compression.
    ASSERT_GE(packed.size(), 10u);
    EXPECT_EQ(packed.substr(0, 3), std::string("\x1f\x8b\x08", 3));
    EXPECT_EQ(packed[3] & 0x08, 0) << "the original file name is stored";
    EXPECT_EQ(packed.substr(4, 4), std::string(4, '\0')) << "a time stamp is stored";
    EXPECT_EQ(packed[8], 2) << "not compressed with -9";

    command_result unpacked =
        run_command({"gzip", "-dc", files + doc_folder + "/changelog.gz"}, scratch.path);
    ASSERT_EQ(unpacked.exit_status, 0) << unpacked.errors;
    std::string changelog = scratch.file("changelog");
    write_file(changelog, unpacked.output);
    EXPECT_EQ(unpacked.output.rfind("tri2brush-tools (" PROJECT_VERSION_TEXT ") ", 0), 0u)
        << "the newest entry is not this version:\n"
        << unpacked.output;
    // Every release of CHANGELOG.md, in its order; the package's maintainer signs each.
    EXPECT_EQ(changelog_field(changelog, "Version", scratch.path), changelog_versions());
    ASSERT_FALSE(changelog_versions().empty());
    EXPECT_EQ(changelog_versions()[0], PROJECT_VERSION_TEXT);
    std::string maintainer = field(deb, "Maintainer", scratch.path);
    for (const std::string& signed_by : changelog_field(changelog, "Maintainer", scratch.path))
        EXPECT_EQ(signed_by, maintainer);
    // Each section of a release becomes one item of the entry, its points under it.
    for (const std::string& line : lines_of(read_file(std::string(source_dir) + "/CHANGELOG.md"))) {
        if (line.rfind("### ", 0) == 0) {
            EXPECT_NE(unpacked.output.find("\n  * " + line.substr(4) + ":\n"), std::string::npos)
                << line;
        }
    }
    // The lines of the changes themselves (the trailer, with the contact, may be longer).
    for (const std::string& line : lines_of(unpacked.output)) {
        if (line.rfind("  ", 0) == 0) {
            EXPECT_LT(line.size(), 80u) << "a line wider than lintian allows: " << line;
        }
    }
}

// ---- a package as a packager makes it, checked by lintian ----

struct packaged {
    command_result run;
    std::string deb;
};

// ./run package in the copied source with PACKAGE_CONTACT set to contact (empty: not set).
packaged run_package(const std::string& source, const std::string& contact) {
    packaged result;
    // Two jobs: the build runs beside the other tests, some of which time a terminal's replies.
    result.run = run_command({source + "/run", "package"}, source,
                             {"PACKAGE_CONTACT=" + contact, "CMAKE_BUILD_PARALLEL_LEVEL=2"});
    if (!path_exists(source + "/build")) return result;
    for (const auto& entry : std::filesystem::directory_iterator(source + "/build"))
        if (entry.path().extension() == ".deb") result.deb = entry.path().string();
    return result;
}

// The maintainer that signs the newest changelog entry in the package.
std::string changelog_maintainer(const std::string& deb, const std::string& scratch) {
    std::string files = scratch + "/files";
    std::filesystem::remove_all(files);
    unpack(deb, files, scratch);
    command_result unpacked =
        run_command({"gzip", "-dc", files + doc_folder + "/changelog.gz"}, scratch);
    write_file(scratch + "/changelog", unpacked.output);
    std::vector<std::string> signed_by =
        changelog_field(scratch + "/changelog", "Maintainer", scratch);
    return signed_by.empty() ? "" : signed_by[0];
}

TEST(package, run_package_takes_the_contact_and_lintian_finds_no_error_or_warning) {
    if (std::string missing = missing_tool(); !missing.empty()) GTEST_SKIP() << missing;
    if (!tool_exists("lintian"))
        GTEST_SKIP() << "lintian is not installed (Debian package lintian)";
    temp_dir scratch;
    std::string source = scratch.file("source");
    copy_source(source);

    // Without a contact, or with a placeholder, no package is made, and the script says how
    // to give one: before a build, and in a build folder that another command (./run tri2brush)
    // configured with the default.
    auto expect_refused = [&](const std::string& given, const std::string& why) {
        if (path_exists(source + "/build"))
            for (const auto& entry : std::filesystem::directory_iterator(source + "/build"))
                if (entry.path().extension() == ".deb") std::filesystem::remove(entry.path());
        packaged refused = run_package(source, given);
        EXPECT_EQ(refused.run.exit_status, 1) << given << ": " << refused.run.errors;
        EXPECT_EQ(refused.deb, "") << given;
        EXPECT_NE(refused.run.errors.find("run: no package made: its maintainer " + why),
                  std::string::npos)
            << refused.run.errors;
        EXPECT_NE(refused.run.errors.find("PACKAGE_CONTACT=\"Name <address>\" ./run package"),
                  std::string::npos)
            << refused.run.errors;
    };
    expect_refused("", "is not set");
    EXPECT_FALSE(path_exists(source + "/build")) << "built before refusing";
    command_result started = run_command({source + "/run", "tri2brush", "--version"}, source,
                                         {"PACKAGE_CONTACT=", "CMAKE_BUILD_PARALLEL_LEVEL=2"});
    ASSERT_EQ(started.exit_status, 0) << started.output << started.errors;
    expect_refused("", "\"tri2brush tools packager <packager@localhost>\" is a placeholder");
    expect_refused("Your Name <you@example.org>",
                   "\"Your Name <you@example.org>\" is a placeholder");

    // A contact given to an already configured build replaces the placeholder everywhere.
    const std::string contact = "Jane Doe <jane@example.org>";
    packaged named = run_package(source, contact);
    ASSERT_EQ(named.run.exit_status, 0) << named.run.output << named.run.errors;
    ASSERT_FALSE(named.deb.empty());
    EXPECT_EQ(named.run.errors.find("placeholder"), std::string::npos) << named.run.errors;
    EXPECT_EQ(field(named.deb, "Maintainer", scratch.path), contact);
    EXPECT_EQ(changelog_maintainer(named.deb, scratch.path), contact);

    // lintian, with its pedantic tags too: no error and no warning. The rest is shown.
    command_result lint = run_command(
        {"lintian", "--pedantic", "--display-info", "--fail-on", "error,warning", named.deb},
        scratch.path);
    EXPECT_EQ(lint.exit_status, 0) << lint.output << lint.errors;
    for (const std::string& line : lines_of(lint.output))
        EXPECT_TRUE(line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) << line;
    std::cout << "lintian says:\n" << lint.output;

    // Another contact replaces that one; none given keeps what the build folder has.
    const std::string next = "Max Mustermann <max@example.net>";
    packaged renamed = run_package(source, next);
    ASSERT_EQ(renamed.run.exit_status, 0) << renamed.run.errors;
    EXPECT_EQ(field(renamed.deb, "Maintainer", scratch.path), next);
    EXPECT_EQ(changelog_maintainer(renamed.deb, scratch.path), next);
    packaged kept = run_package(source, "");
    ASSERT_EQ(kept.run.exit_status, 0) << kept.run.errors;
    EXPECT_EQ(field(kept.deb, "Maintainer", scratch.path), next);
    EXPECT_EQ(kept.run.errors.find("placeholder"), std::string::npos) << kept.run.errors;
    // A placeholder given then is refused, and the folder keeps the contact it has.
    expect_refused("Your Name <you@example.org>",
                   "\"Your Name <you@example.org>\" is a placeholder");
    packaged still = run_package(source, "");
    ASSERT_EQ(still.run.exit_status, 0) << still.run.errors;
    EXPECT_EQ(field(still.deb, "Maintainer", scratch.path), next);
}

// The same commit packages the same bytes: checked out at two places, under the umasks 0002 (a
// checkout's files group-writable too) and 0022, ./run package makes two identical .deb files,
// and lintian finds nothing to say against the one made under 0002.
TEST(package, is_the_same_from_any_folder_and_under_any_umask) {
    if (std::string missing = missing_tool(); !missing.empty()) GTEST_SKIP() << missing;
    temp_dir scratch;
    const std::string first = scratch.file("a"), second = scratch.file("checkouts/of/b");
    copy_source(first);
    copy_source(second);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(first))
        if (!entry.is_symlink())
            std::filesystem::permissions(entry.path(), std::filesystem::perms::group_write,
                                         std::filesystem::perm_options::add);
    std::vector<std::string> debs;
    for (const auto& [source, umask] : {std::pair{first, "0002"}, std::pair{second, "0022"}}) {
        command_result run =
            run_command({"/bin/sh", "-c", std::string("umask ") + umask + " && exec \"$0\" package",
                         source + "/run"},
                        source,
                        {"PACKAGE_CONTACT=Jane Doe <jane@example.org>",
                         "CMAKE_BUILD_PARALLEL_LEVEL=2", "SOURCE_DATE_EPOCH="});
        ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
        for (const auto& entry : std::filesystem::directory_iterator(source + "/build"))
            if (entry.path().extension() == ".deb") debs.push_back(entry.path().string());
    }
    ASSERT_EQ(debs.size(), 2u);
    std::string a = read_file(debs[0]), b = read_file(debs[1]);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b) << debs[0] << " and " << debs[1] << " differ";
    if (!tool_exists("lintian"))
        GTEST_SKIP() << "lintian is not installed (Debian package lintian)";
    command_result lint = run_command(
        {"lintian", "--pedantic", "--display-info", "--fail-on", "error,warning", debs[0]},
        scratch.path);
    EXPECT_EQ(lint.exit_status, 0) << lint.output << lint.errors;
    for (const std::string& line : lines_of(lint.output))
        EXPECT_TRUE(line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) << line;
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

TEST_F(built_package, installs_into_a_scratch_root_runs_and_removes) {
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
