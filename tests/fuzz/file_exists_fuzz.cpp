// file_exists on any name, in a folder of known entries, against a plain model: a name without
// wildcards finds an ordinary file whose name is equal after upper_case; a name with * or ?
// matches the names after upper_case, * any run and ? any one character, and a wildcard never
// matches a leading dot. Folders, FIFOs and links to folders never count.
#include "cp437.hpp"
#include "file_names.hpp"
#include "fuzz_stop.hpp"
#include "strings.hpp"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct entry {
    std::string name; // code page 437
    bool ordinary;
};

// Names that differ in case only, hidden ones, letters of the code page, a literal star.
const std::vector<entry> entries = {
    {"room.raw", true},     {"ROOM.MAP", true},  {"Room", true},     {".hidden.raw", true},
    {"\x87\x82.raw", true}, {"\x85x", true},     {"a*b.raw", true},  {"q?", true},
    {"folder.raw", false},  {"fifo.map", false}, {"link.raw", true}, {"folder_link", false},
    {"..x", true},          {"a", true},
};

// * any run (also empty), ? any one character; both texts are upper-cased already.
bool model_match(std::string_view pattern, std::string_view name) {
    std::vector<std::vector<char>> memo(pattern.size() + 1, std::vector<char>(name.size() + 1, -1));
    auto match = [&](auto& self, std::size_t p, std::size_t n) -> bool {
        char& known = memo[p][n];
        if (known >= 0) return known;
        bool result;
        if (p == pattern.size())
            result = n == name.size();
        else if (pattern[p] == '*')
            result = self(self, p + 1, n) || (n < name.size() && self(self, p, n + 1));
        else
            result = n < name.size() && (pattern[p] == '?' || pattern[p] == name[n]) &&
                     self(self, p + 1, n + 1);
        known = result;
        return result;
    };
    return match(match, 0, 0);
}

bool model_exists(std::string_view name) {
    bool wild = name.find_first_of("*?") != std::string_view::npos;
    std::string key = upper_case(name);
    for (const entry& e : entries) {
        if (!e.ordinary) continue;
        std::string spelling = upper_case(e.name);
        if (!wild && spelling == key) return true;
        if (wild && !(e.name[0] == '.' && name[0] != '.') && model_match(key, spelling))
            return true;
    }
    return false;
}

// The folder of the entries, with its "/" at the end. The target never changes its current
// folder: libFuzzer reads its corpus by relative names while it runs.
std::string make_entries() {
    std::string folder = scratch_file("names") + "/";
    mkdir(folder.c_str(), 0755);
    for (const entry& e : entries) {
        std::string path = folder + cp437_name_utf8(e.name);
        if (e.name == "folder.raw")
            mkdir(path.c_str(), 0755);
        else if (e.name == "fifo.map")
            mkfifo(path.c_str(), 0644);
        else if (e.name == "link.raw")
            symlink("room.raw", path.c_str());
        else if (e.name == "folder_link")
            symlink("folder.raw", path.c_str());
        else
            put_file(path, "x");
    }
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = make_entries();
    std::string_view name = as_text(data, size);
    bool found = file_exists(folder + std::string(name));
    // Only names within this folder have a model; the others must just return.
    bool modelled = !name.empty() && name.find('/') == std::string_view::npos &&
                    name.find('\0') == std::string_view::npos && name != "." && name != "..";
    if (modelled) FUZZ_CHECK(found == model_exists(name));
    return 0;
}
