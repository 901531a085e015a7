/*
 * Looks a name up on disk, directly or as a wildcard pattern within its folder, and separately
 * derives an output name by text work alone.
 */
#include "file_names.hpp"

#include "name_lookup.hpp"

bool file_exists(std::string_view name) {
    if (!can_be_path(name)) return false;
    std::size_t slash = name.rfind('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (last.find_first_of("*?") == std::string_view::npos) {
        resolved_name file = resolve_name(name);
        return file.found && is_ordinary_file(file.path);
    }
    std::string folder = ".";
    // The folder part before a leading slash is empty, so the root is named outright; otherwise
    // the folder is resolved first, and one not found ends the search.
    if (slash == 0) {
        folder = "/";
    } else if (slash != std::string_view::npos) {
        resolved_name found = resolve_name(name.substr(0, slash));
        if (!found.found) return false;
        folder = found.path;
    }
    return pattern_finds_file(folder, last);
}

std::string output_file_name(std::string_view input_name, std::string_view letters) {
    std::size_t dot = extension_dot(input_name);
    std::string name(dot == std::string_view::npos ? input_name : input_name.substr(0, dot + 1));
    if (dot == std::string_view::npos) name += '.';
    name += letters;
    return name;
}
