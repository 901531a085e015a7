// The user documents point only at things that exist: every relative link of README.md,
// CHANGELOG.md and docs/*.md leads to a file or folder of the source (and to a heading there
// when it names one), and every repository path they name in back quotes is there.
//
// The rule for back quotes: a span names a repository path when it holds only letters, digits
// and the characters . _ - / and, after a leading "./", its first component is an entry at the
// top of the source (build folders and hidden entries aside). Such paths are written from the
// top of the source in every document. So `tests/corpus/PROVENANCE.md` and `LICENSE` are
// checked, while `room.raw`, `OLD.1/ROOM.RAW`, `build/tri2brush`, `/usr/share/man` and
// `tests/*_test.cpp` are examples, places outside the source or patterns, and are not.
#include "packaging_support.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct finding {
    std::string where; // document:line
    std::string what;
    bool operator==(const finding&) const = default;
};

std::ostream& operator<<(std::ostream& out, const finding& f) {
    return out << f.where << ": " << f.what;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool is_fence(const std::string& line) {
    return line.find_first_not_of(' ') != std::string::npos &&
           line.compare(line.find_first_not_of(' '), 3, "```") == 0;
}

// The anchors of a document's headings as GitHub makes them: lower case, spaces to "-",
// everything but letters, digits, "-" and "_" dropped (bytes of UTF-8 kept), and "-1", "-2"
// after a repeated one.
std::set<std::string> heading_anchors(const std::string& text) {
    std::set<std::string> anchors;
    bool in_code = false;
    for (const std::string& line : lines_of(text)) {
        if (is_fence(line)) in_code = !in_code;
        if (in_code || line.empty() || line[0] != '#') continue;
        std::size_t start = line.find_first_not_of('#');
        if (start == std::string::npos || line[start] != ' ') continue;
        std::string anchor;
        for (unsigned char c : line.substr(start + 1)) {
            if (c >= 'A' && c <= 'Z')
                anchor += static_cast<char>(c - 'A' + 'a');
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                     c >= 0x80)
                anchor += static_cast<char>(c);
            else if (c == ' ')
                anchor += '-';
        }
        std::string unique = anchor;
        for (int n = 1; anchors.count(unique); ++n) unique = anchor + "-" + std::to_string(n);
        anchors.insert(unique);
    }
    return anchors;
}

bool is_path_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '/';
}

// The entries at the top of the source that paths in back quotes may begin with.
std::set<std::string> top_entries(const std::string& root) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        std::string name = entry.path().filename().string();
        if (name[0] != '.' && name.rfind("build", 0) != 0) names.insert(name);
    }
    return names;
}

// The repository path a back-quoted span names, or "" when it names none (see the rule above).
std::string repository_path(std::string span, const std::set<std::string>& tops) {
    if (span.empty() || !std::all_of(span.begin(), span.end(), is_path_character)) return "";
    if (span.rfind("./", 0) == 0) span = span.substr(2);
    return tops.count(span.substr(0, span.find('/'))) ? span : "";
}

// Everything broken in one document, named by its path from root.
std::vector<finding> check_document(const std::string& root, const std::string& document) {
    std::vector<finding> found;
    std::set<std::string> tops = top_entries(root);
    std::filesystem::path folder = std::filesystem::path(root + "/" + document).parent_path();
    std::vector<std::string> lines = lines_of(read_file(root + "/" + document));
    bool in_code = false;
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        std::string line = lines[number - 1];
        std::string where = document + ":" + std::to_string(number);
        if (is_fence(line)) in_code = !in_code;
        if (in_code) continue;
        // Back-quoted spans first; they are blanked out so that a link written inside one (as
        // an example) is not taken for a link.
        for (std::size_t open = line.find('`'); open != std::string::npos;
             open = line.find('`', open)) {
            std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos) break;
            std::string path = repository_path(line.substr(open + 1, close - open - 1), tops);
            if (!path.empty() && !path_exists(root + "/" + path))
                found.push_back({where, "no such file or folder: " + path});
            line.replace(open, close - open + 1, close - open + 1, ' ');
            open = close + 1;
        }
        for (std::size_t mark = line.find("]("); mark != std::string::npos;
             mark = line.find("](", mark + 2)) {
            std::size_t end = line.find(')', mark + 2);
            if (end == std::string::npos) break;
            std::string target = line.substr(mark + 2, end - mark - 2);
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0)
                continue;
            std::string anchor;
            if (std::size_t hash = target.find('#'); hash != std::string::npos) {
                anchor = target.substr(hash + 1);
                target = target.substr(0, hash);
            }
            std::string path = target.empty() ? root + "/" + document : (folder / target).string();
            if (!path_exists(path)) {
                found.push_back({where, "link to a missing file or folder: " + target});
            } else if (!anchor.empty() && path.size() > 3 &&
                       path.compare(path.size() - 3, 3, ".md") == 0 &&
                       !heading_anchors(read_file(path)).count(anchor)) {
                found.push_back({where, "link to a missing heading: " + target + "#" + anchor});
            }
        }
    }
    return found;
}

// The user documents: README.md, CHANGELOG.md and every Markdown file in docs/.
std::vector<std::string> documents(const std::string& root) {
    std::vector<std::string> names = {"README.md", "CHANGELOG.md"};
    std::vector<std::string> in_docs;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/docs"))
        if (entry.path().extension() == ".md")
            in_docs.push_back("docs/" + entry.path().filename().string());
    std::sort(in_docs.begin(), in_docs.end());
    names.insert(names.end(), in_docs.begin(), in_docs.end());
    return names;
}

TEST(documents, every_link_and_repository_path_exists) {
    std::vector<std::string> names = documents(source_dir);
    ASSERT_GE(names.size(), 4u) << "README.md, CHANGELOG.md and the two reports in docs/";
    for (const std::string& name : names) {
        ASSERT_TRUE(path_exists(std::string(source_dir) + "/" + name)) << name;
        for (const finding& f : check_document(source_dir, name)) ADD_FAILURE() << f;
    }
}

// The check itself, on a small source of known contents: it must find each kind of break and
// let the rest pass.
TEST(documents, the_check_finds_each_kind_of_broken_reference) {
    temp_dir root;
    for (const char* folder : {"/docs", "/tests/corpus", "/build"})
        std::filesystem::create_directories(root.path + folder);
    write_file(root.file("LICENSE"), "");
    write_file(root.file("docs/guide.md"), "# Speed and memory\n\n## Speed and memory\n");
    struct document_case {
        const char* document; // in docs/
        const char* text;
        std::vector<std::string> findings;
    };
    const document_case cases[] = {
        // clang-format off
        {"a.md", "[guide](guide.md) [up](../LICENSE) [corpus](../tests/corpus/) [self](#title)\n" "# Title\n", {}},
        {"b.md", "[gone](missing.md) and [deep](../tests/none.txt)\n", {"docs/b.md:1: link to a missing file or folder: missing.md", "docs/b.md:1: link to a missing file or folder: ../tests/none.txt"}},
        {"c.md", "[a](guide.md#speed-and-memory-1) [b](guide.md#speed) [c](#nothing)\n", {"docs/c.md:1: link to a missing heading: guide.md#speed", "docs/c.md:1: link to a missing heading: #nothing"}},
        {"d.md", "See `LICENSE`, `./tests/corpus/`, `tests/corpus/gone.map` and `docs/x.md`.\n", {"docs/d.md:1: no such file or folder: tests/corpus/gone.map", "docs/d.md:1: no such file or folder: docs/x.md"}},
        {"e.md", "Examples: `room.raw`, `OLD.1/ROOM.RAW`, `build/nothing`, `/usr/share/x`, " "`tests/*_test.cpp`, `./run test`, `[x](nowhere.md)`, " "[web](https://example.org/a.md).\n", {}},
        {"f.md", "```text\n[in code](missing.md) `docs/x.md`\n```\n[after](gone.md)\n", {"docs/f.md:4: link to a missing file or folder: gone.md"}},
        // clang-format on
    };
    for (const document_case& c : cases) {
        std::string name = std::string("docs/") + c.document;
        write_file(root.file(name), c.text);
        std::vector<std::string> got;
        for (const finding& f : check_document(root.path, name)) {
            std::ostringstream text;
            text << f;
            got.push_back(text.str());
        }
        EXPECT_EQ(got, c.findings) << c.text;
    }
}

// The first block of shell code under a heading of the README, as a reader would copy it.
std::string readme_code_under(const std::string& heading) {
    std::vector<std::string> lines = lines_of(read_file(std::string(source_dir) + "/README.md"));
    std::string code;
    bool under = false, in_code = false;
    for (const std::string& line : lines) {
        if (!in_code && line.rfind("## ", 0) == 0) under = line == "## " + heading;
        if (!under) continue;
        if (is_fence(line)) {
            if (in_code) return code;
            in_code = true;
            continue;
        }
        if (in_code) code += line + "\n";
    }
    return code;
}

// The README's loop over a folder, run as written by bash with tri2brush on the PATH: every RAW
// file converted once whatever the case of its name, a name with a space or a leading dash
// whole, nothing run in a folder without one, and a file that fails named with a status that
// says so. It is safe to paste into a terminal: the shell it runs in goes on after it, with its
// own options as they were.
TEST(readme, the_folder_loop_converts_every_file_once_and_checks_the_status) {
    std::string loop = readme_code_under("Converting a folder from a script");
    ASSERT_NE(loop.find("for f in"), std::string::npos) << loop;
    const std::string box = "Box\r\n0 0 0 64 64 0 0 64 0\r\n";
    struct loop_case {
        const char* what;
        std::vector<std::string> raws; // made, each a valid RAW file but the empty ones
        std::vector<std::string> empty;
        std::vector<std::string> maps; // made by the loop
        int status;
    };
    const loop_case cases[] = {
        // clang-format off
        {"both cases and a space", {"a.raw", "B.RAW", "my room.raw", "-dash.raw"}, {}, {"a.map", "B.MAP", "my room.map", "-dash.map"}, 0},
        {"no RAW file", {}, {}, {}, 0},
        {"a file that fails", {"a.raw"}, {"z.raw"}, {"a.map"}, 1},
        // clang-format on
    };
    std::string folder_of_program = std::filesystem::path(tri2brush_program).parent_path();
    for (const loop_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        write_file(dir.file("notes.txt"), "not a RAW file\n");
        for (const std::string& name : c.raws) write_file(dir.file(name), box);
        for (const std::string& name : c.empty) write_file(dir.file(name), "");
        write_file(dir.file("loop.sh"), loop);
        run_options options{dir.path, ""};
        options.arguments = {"-c", "PATH='" + folder_of_program +
                                       "':$PATH; . ./loop.sh; status=$?; "
                                       "shopt -q nullglob && echo 'options changed'; "
                                       "echo 'the shell goes on'; exit $status"};
        run_result run = run_program("/bin/bash", options);
        EXPECT_EQ(run.exit_status, c.status) << run.errors;
        EXPECT_EQ(run.screen, "the shell goes on\n");
        std::set<std::string> made;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
            std::string name = entry.path().filename().string();
            if (name.size() > 4 && name.substr(name.size() - 4) != ".raw" &&
                name.substr(name.size() - 4) != ".RAW" && name != "loop.sh" && name != "notes.txt")
                made.insert(name);
        }
        EXPECT_EQ(made, std::set<std::string>(c.maps.begin(), c.maps.end()));
        for (const std::string& map : c.maps)
            EXPECT_EQ(read_file(dir.file(map)).rfind("{\r\n", 0), 0u) << map;
        if (c.status != 0) {
            EXPECT_NE(run.errors.find("failed (1): ./z.raw"), std::string::npos) << run.errors;
        }
    }
}

} // namespace
