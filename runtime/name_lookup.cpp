#include "name_lookup.hpp"

#include "cp437.hpp"
#include "file_names.hpp"
#include "strings.hpp"

#include <algorithm>
#include <array>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t none = std::string_view::npos;

std::string join(std::string_view folder, std::string_view entry) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += entry;
    return path;
}

// The folder in which the next component is looked up, given the path resolved so far.
std::string folder_for(const std::string& resolved, bool first) {
    if (first) return ".";
    return resolved.empty() ? std::string("/") : resolved;
}

// A folder's entries as listed once: each name that has a code page 437 spelling, with that
// spelling upper-cased as its key, in the folder's own order. The folder's identity and change
// time tell when a listing no longer holds.
struct folder_listing {
    dev_t device;
    ino_t inode;
    timespec changed;
    off_t size;
    std::vector<std::pair<std::string, std::string>> entries; // {key, name}
};

// The folders listed in this run. A large folder takes long to read, and one run asks about a
// name several times (as typed, with its extension, the output beside it): each folder is read
// once.
std::vector<folder_listing> listings;

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The key of an entry's name: its code page 437 spelling upper-cased; false when it has none, so
// that a name with a raw control byte, bytes that are not UTF-8 or a character the code page
// lacks is never taken for a name that was typed. Most names are printable ASCII, which needs no
// conversion.
bool entry_key(std::string_view name, std::string& key) {
    bool printable = true;
    for (unsigned char b : name) printable &= b >= 0x20 && b < 0x7F;
    if (printable) {
        key.assign(name);
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        return true;
    }
    std::string spelling;
    if (!name_spelling(name, spelling)) return false;
    key = upper_case(spelling);
    return true;
}

// The listing of folder, read now unless this run read it already and it has not changed since;
// null when the folder cannot be read.
const folder_listing* listing_of(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return nullptr;
    folder_listing* kept = nullptr;
    for (folder_listing& listing : listings) {
        if (listing.device == info.st_dev && listing.inode == info.st_ino) kept = &listing;
    }
    if (kept && same_time(kept->changed, info.st_mtim) && kept->size == info.st_size) return kept;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return nullptr;
    if (!kept) kept = &listings.emplace_back();
    kept->device = info.st_dev;
    kept->inode = info.st_ino;
    kept->changed = info.st_mtim;
    kept->size = info.st_size;
    kept->entries.clear();
    std::string key;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !entry_key(name, key)) continue;
        kept->entries.emplace_back(key, std::string(name));
    }
    closedir(dir);
    return kept;
}

// True when path names an entry of the kind: a folder, or an ordinary file, also through links.
bool is_kind(const std::string& path, entry_kind kind) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    return kind == entry_kind::folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

// The first entry of the listing of folder in byte order whose key is key and which is of the
// kind, preferring one that begins with prefix; "" when there is none.
std::string first_entry_keyed(const std::string& folder, const folder_listing& listing,
                              const std::string& key, entry_kind kind,
                              std::string_view prefix = {}) {
    const std::string* best = nullptr;
    bool best_has_prefix = false;
    for (const auto& [entry_key, name] : listing.entries) {
        if (entry_key != key || !is_kind(join(folder, name), kind)) continue;
        bool has_prefix =
            !prefix.empty() && std::string_view(name).substr(0, prefix.size()) == prefix;
        if (!best || (has_prefix && !best_has_prefix) ||
            (has_prefix == best_has_prefix && name < *best)) {
            best = &name;
            best_has_prefix = has_prefix;
        }
    }
    return best ? *best : std::string();
}

// The entry of folder of the kind that the component names: the one with the component's very
// bytes, else the one spelled in capitals, else the first in byte order that is equal after
// upper_case; "" when there is none. An entry of another kind (a folder where a file is wanted, a
// link to nothing) hides none of them. Asking for the exact names first also works in a folder
// that may be searched but not read, and reads no folder.
std::string find_entry(const std::string& folder, std::string_view component, entry_kind kind) {
    std::string given = cp437_name_utf8(component);
    if (is_kind(join(folder, given), kind)) return given;
    std::string key = upper_case(component);
    std::string capitals = cp437_name_utf8(key);
    if (is_kind(join(folder, capitals), kind)) return capitals;
    const folder_listing* listing = listing_of(folder);
    return listing ? first_entry_keyed(folder, *listing, key, kind) : std::string();
}

// True when name matches pattern, in which * stands for any run of characters and ? for one.
// Both are upper-cased already. A leading dot of name is matched only by a typed dot.
bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (!name.empty() && name[0] == '.' && (pattern.empty() || pattern[0] != '.')) return false;
    std::size_t p = 0, n = 0, star = none, resume = 0;
    while (n < name.size()) {
        // A star is a wildcard also where the name holds a star.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != none) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The letter cases of code page 437 as upper_case knows them: small_of maps a capital to its
// small letter; is_small and is_capital mark the two kinds of letter.
struct letter_cases {
    std::array<unsigned char, 256> small_of;
    std::array<bool, 256> is_small;
    std::array<bool, 256> is_capital;
};

letter_cases make_letter_cases() {
    letter_cases cases{};
    for (int b = 0; b < 256; ++b) cases.small_of[b] = static_cast<unsigned char>(b);
    for (int b = 0; b < 256; ++b) {
        unsigned char capital = static_cast<unsigned char>(upper_case(char_text(b))[0]);
        if (capital == b) continue;
        cases.small_of[capital] = static_cast<unsigned char>(b);
        cases.is_small[b] = true;
        cases.is_capital[capital] = true;
    }
    return cases;
}

const letter_cases& cases() {
    static const letter_cases table = make_letter_cases();
    return table;
}

// True when the text has a small letter and no capital.
bool all_small(std::string_view text) {
    bool small = false;
    for (unsigned char b : text) {
        if (cases().is_capital[b]) return false;
        if (cases().is_small[b]) small = true;
    }
    return small;
}

} // namespace

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(cases().small_of[static_cast<unsigned char>(c)]);
    return out;
}

bool can_be_path(std::string_view name) {
    return !name.empty() && name.find('\0') == none;
}

bool is_ordinary_file(const std::string& path) {
    return is_kind(path, entry_kind::file);
}

bool pattern_finds_file(const std::string& folder, std::string_view pattern) {
    const folder_listing* listing = listing_of(folder);
    if (!listing) return false;
    std::string key = upper_case(pattern);
    for (const auto& [entry_key, name] : listing->entries) {
        if (wildcard_match(key, entry_key) && is_ordinary_file(join(folder, name))) return true;
    }
    return false;
}

resolved_name resolve_name(std::string_view name, entry_kind kind) {
    if (!can_be_path(name)) return {std::string(), false};
    // The name as given, in capitals, in small letters: the spellings a file mostly has, which
    // the system finds without a folder being read.
    for (const std::string& spelling : {std::string(name), upper_case(name), lower_case(name)}) {
        std::string path = cp437_name_utf8(spelling);
        if (is_kind(path, kind)) return {path, true};
    }
    resolved_name result{std::string(), true};
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        std::size_t end = name.find('/', start);
        std::string_view part = name.substr(start, end == none ? none : end - start);
        std::string entry;
        if (result.found && !part.empty() && part != "." && part != "..") {
            entry = find_entry(folder_for(result.path, first), part,
                               end == none ? kind : entry_kind::folder);
            if (entry.empty()) result.found = false;
        }
        if (entry.empty()) entry = cp437_name_utf8(part);
        if (!first) result.path += '/';
        result.path += entry;
        if (end == none) break;
        start = end + 1;
    }
    // A name that ends in "/", ".", or ".." was taken as it stands: it must still be of the kind.
    if (result.found) result.found = is_kind(result.path, kind);
    return result;
}

std::size_t extension_dot(std::string_view name) {
    std::size_t slash = name.rfind('/');
    std::size_t start = slash == none ? 0 : slash + 1;
    return name.find('.', start + 1);
}

bool names_ordinary_file(std::string_view name) {
    return can_be_path(name) && is_ordinary_file(cp437_name_utf8(name));
}

std::string in_the_case_of(std::string_view letters, std::string_view text) {
    return all_small(text) ? lower_case(letters) : upper_case(letters);
}

std::string output_path_beside(const std::string& input_path, std::string_view letters) {
    std::size_t slash = input_path.rfind('/');
    std::string folder = slash == none ? std::string() : input_path.substr(0, slash + 1);
    std::string_view file = std::string_view(input_path).substr(folder.size());
    std::size_t dot = file.find('.', 1);
    std::string first(dot == none ? file : file.substr(0, dot + 1));
    if (dot == none) first += '.';
    std::string_view case_text = dot == none ? file : file.substr(dot + 1);
    std::string wanted = first + cp437_name_utf8(in_the_case_of(letters, utf8_to_cp437(case_text)));
    std::string where = folder.empty() ? "." : folder;
    if (is_kind(join(where, wanted), entry_kind::file)) return folder + wanted;

    // A file of the name in another case is the one rewritten, so that no second file that
    // differs from it only in case is made: the one whose first part is spelled as the input's,
    // else the first in byte order. Without one, the name as wanted, whatever stands there.
    const folder_listing* listing = listing_of(where);
    if (!listing) return folder + wanted;
    std::string taken = first_entry_keyed(where, *listing, upper_case(utf8_to_cp437(wanted)),
                                          entry_kind::file, first);
    return folder + (taken.empty() ? wanted : taken);
}

bool file_exists(std::string_view name) {
    if (!can_be_path(name)) return false;
    std::size_t slash = name.rfind('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (last.find_first_of("*?") == std::string_view::npos)
        return resolve_name(name, entry_kind::file).found;
    std::string folder = ".";
    if (slash == 0) {
        folder = "/";
    } else if (slash != std::string_view::npos) {
        resolved_name found = resolve_name(name.substr(0, slash), entry_kind::folder);
        if (!found.found) return false;
        folder = found.path;
    }
    return pattern_finds_file(folder, last);
}

// The extension is looked for in the file name, the last part of the path, from its second
// character on: a name without a dot there gets a dot and the letters.
std::string output_file_name(std::string_view input_name, std::string_view letters) {
    std::size_t dot = extension_dot(input_name);
    std::string name(dot == std::string_view::npos ? input_name : input_name.substr(0, dot + 1));
    if (dot == std::string_view::npos) name += '.';
    name += letters;
    return name;
}
