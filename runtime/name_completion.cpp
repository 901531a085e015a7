#include "name_completion.hpp"

#include "cp437.hpp"
#include "name_lookup.hpp"
#include "strings.hpp"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr std::size_t none = std::string_view::npos;

// Names are sorted ignoring case, as they are found; names equal so are kept in byte order.
bool listed_before(const std::string& a, const std::string& b) {
    std::string key_a = upper_case(a), key_b = upper_case(b);
    if (key_a != key_b) return key_a < key_b;
    return a < b;
}

// True when the name can be typed: a control byte would be drawn as a control in the line, and a
// comma would split the answer there.
bool can_be_typed(std::string_view name) {
    for (unsigned char b : name)
        if (b < 0x20 || b == ',') return false;
    return true;
}

bool begins_with_ignoring_case(std::string_view name, std::string_view part) {
    return name.size() >= part.size() &&
           upper_case(name.substr(0, part.size())) == upper_case(part);
}

// The kind of the entry, through a link: 'f' for an ordinary file, 'd' for a folder, 0 else.
char kind_of_entry(const std::string& folder, const std::string& entry) {
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += entry;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return 0;
    if (S_ISREG(info.st_mode)) return 'f';
    if (S_ISDIR(info.st_mode)) return 'd';
    return 0;
}

// True when the completed line gives the name back as the dialogue reads it: the dialogue trims
// the answer's spaces, and a double quote that begins the line makes it a quoted answer.
bool answered_as_typed(std::string_view name, bool begins_path, bool begins_line) {
    if (begins_path && name[0] == ' ') return false;
    if (begins_line && name[0] == '"') return false;
    return name.back() != ' ';
}

} // namespace

std::vector<std::string> completion_candidates(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view folder_part = slash == none ? std::string_view() : path.substr(0, slash + 1);
    std::string_view typed = path.substr(folder_part.size());
    std::string folder = ".";
    if (!folder_part.empty()) {
        // As the dialogue will find it: as typed first, then whatever its case.
        resolved_name found = resolve_name(folder_part, entry_kind::folder);
        if (!found.found) return {};
        folder = found.path;
    }
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    bool dot_typed = !typed.empty() && typed[0] == '.';
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || (name[0] == '.' && !dot_typed)) continue;
        std::string spelling;
        if (!name_spelling(name, spelling)) continue;
        if (!can_be_typed(spelling) || !begins_with_ignoring_case(spelling, typed)) continue;
        char kind = kind_of_entry(folder, name);
        if (kind == 0) continue;
        names.push_back(kind == 'd' ? spelling + '/' : spelling);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), listed_before);
    return names;
}

std::string common_beginning(const std::vector<std::string>& names) {
    if (names.empty()) return std::string();
    std::string first = upper_case(names[0]);
    std::size_t length = first.size();
    for (std::size_t i = 1; i < names.size(); ++i) {
        std::string other = upper_case(names[i]);
        std::size_t same = 0;
        while (same < length && same < other.size() && other[same] == first[same]) ++same;
        length = same;
    }
    return names[0].substr(0, length);
}

std::vector<std::string> listing_rows(const std::vector<std::string>& names, int width) {
    std::vector<std::string> rows;
    if (names.empty()) return rows;
    std::size_t longest = 0;
    for (const std::string& name : names) longest = std::max(longest, name.size());
    std::size_t column_width = longest + 2;
    std::size_t columns = width > 0 ? static_cast<std::size_t>(width) / column_width : 0;
    columns = std::max<std::size_t>(columns, 1);
    std::size_t count = names.size();
    std::size_t row_count = (count + columns - 1) / columns;
    rows.resize(row_count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string& row = rows[i % row_count];
        // The one before it on the row is padded to its column's width.
        if (!row.empty()) row.resize(i / row_count * column_width, ' ');
        row += names[i];
    }
    return rows;
}

std::string listing_question(std::size_t count) {
    return "Display all " + std::to_string(count) + " possibilities? (y or n)";
}

completion complete_name(std::string_view line, std::size_t max_length, bool list_asked) {
    completion done{std::string(line), {}, true};
    if (line.find(',') != none || (!line.empty() && line[0] == '"')) return done;
    std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    std::string_view path = line.substr(start);
    std::size_t slash = path.rfind('/');
    std::size_t typed_length = slash == none ? path.size() : path.size() - slash - 1;
    bool begins_path = slash == none;

    std::vector<std::string> names;
    for (std::string& name : completion_candidates(path))
        if (answered_as_typed(name, begins_path, begins_path && start == 0))
            names.push_back(std::move(name));
    if (names.empty()) return done;

    std::string shared = names.size() == 1 ? names[0] : common_beginning(names);
    std::string added = shared.substr(typed_length);
    if (!added.empty()) {
        if (line.size() + added.size() > max_length) return done;
        done.line += added;
        done.beep = false;
    } else if (names.size() == 1) {
        // The one name is typed whole already.
        done.beep = false;
    } else if (list_asked) {
        done.listed = std::move(names);
        done.beep = false;
    }
    return done;
}
