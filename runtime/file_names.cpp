#include "file_names.hpp"

#include "cp437.hpp"
#include "strings.hpp"

#include <array>
#include <dirent.h>
#include <sys/stat.h>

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

// The code page 437 spelling of an entry's name, or false when it has none.
bool entry_spelling(std::string_view entry, std::string& spelling) {
    if (!utf8_fits_cp437(entry)) return false;
    spelling = utf8_to_cp437(entry);
    return true;
}

// The entry of folder that the component names: the one with the very bytes, else the first in
// byte order that is equal after upper_case; "" when there is none.
std::string find_entry(const std::string& folder, std::string_view component) {
    std::string wanted = cp437_name_utf8(component);
    struct stat info;
    // Asking for the exact name first also works in a folder that may be searched but not read.
    if (lstat(join(folder, wanted).c_str(), &info) == 0) return wanted;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return std::string();
    std::string key = upper_case(component);
    std::string best, spelling;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!entry_spelling(name, spelling) || spelling.size() != key.size()) continue;
        if (upper_case(spelling) != key) continue;
        if (best.empty() || name < std::string_view(best)) best = name;
    }
    closedir(dir);
    return best;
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

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(cases().small_of[static_cast<unsigned char>(c)]);
    return out;
}

} // namespace

bool can_be_path(std::string_view name) {
    return !name.empty() && name.find('\0') == none;
}

bool is_ordinary_file(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool pattern_finds_file(const std::string& folder, std::string_view pattern) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    std::string key = upper_case(pattern);
    std::string spelling;
    bool found = false;
    while (!found) {
        dirent* entry = readdir(dir);
        if (!entry) break;
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !entry_spelling(name, spelling)) continue;
        found = wildcard_match(key, upper_case(spelling)) && is_ordinary_file(join(folder, name));
    }
    closedir(dir);
    return found;
}

resolved_name resolve_name(std::string_view name) {
    if (!can_be_path(name)) return {std::string(), false};
    resolved_name result{std::string(), true};
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        std::size_t end = name.find('/', start);
        std::string_view part = name.substr(start, end == none ? none : end - start);
        std::string entry;
        if (result.found && !part.empty() && part != "." && part != "..") {
            entry = find_entry(folder_for(result.path, first), part);
            if (entry.empty()) result.found = false;
        }
        if (entry.empty()) entry = cp437_name_utf8(part);
        if (!first) result.path += '/';
        result.path += entry;
        if (end == none) break;
        start = end + 1;
    }
    return result;
}

std::size_t extension_dot(std::string_view name) {
    std::size_t slash = name.rfind('/');
    std::size_t start = slash == none ? 0 : slash + 1;
    return name.find('.', start + 1);
}

std::string path_after_input(std::string_view output_name, std::string_view input_name,
                             std::string_view input_path) {
    std::size_t dot = extension_dot(input_name);
    std::size_t part = dot == none ? input_name.size() : dot + 1;
    if (output_name.size() <= part) return std::string();
    if (upper_case(output_name.substr(0, part)) != upper_case(input_name.substr(0, part)))
        return std::string();
    std::string_view letters = output_name.substr(part);
    if (letters.find('/') != none || (dot == none && letters[0] != '.')) return std::string();

    // The dot keeps its place from the typed name to the found path: every component was either
    // kept as given or found equal after upper_case, no other character becomes a dot, and a
    // component's first character stays its first.
    std::size_t found_dot = extension_dot(input_path);
    if ((dot == none) != (found_dot == none)) return std::string();
    std::string_view found_part = input_path;
    std::string_view case_text;
    if (dot == none) {
        std::size_t slash = input_path.rfind('/');
        case_text = slash == none ? input_path : input_path.substr(slash + 1);
    } else {
        found_part = input_path.substr(0, found_dot + 1);
        case_text = input_path.substr(found_dot + 1);
    }
    bool small = all_small(utf8_to_cp437(case_text));
    return std::string(found_part) +
           cp437_name_utf8(small ? lower_case(letters) : upper_case(letters));
}
