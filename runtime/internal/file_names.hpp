// How a code page 437 name finds its file on a file system that tells letter case apart.
#pragma once

#include <string>
#include <string_view>

// A name turned into the UTF-8 path that is handed to the system.
struct resolved_name {
    std::string path; // each component as found in its folder; from the first one not found on,
                      // the components as given; empty for a name that cannot be a path
    bool found;       // every component named an existing entry
};

// False for a name that names nothing: an empty one, or one holding a NUL byte.
bool can_be_path(std::string_view name);
// True when path names an ordinary file, also through links.
bool is_ordinary_file(const std::string& path);
// True when an ordinary file in folder matches pattern, the last part of a name, in which * stands
// for any run of characters and ? for one, ignoring case as names are found.
bool pattern_finds_file(const std::string& folder, std::string_view pattern);

// Looks each component of name up in its folder: an entry with the very bytes wins, else the
// first entry in byte order that is equal after upper_case. "", "." and ".." stay as they are.
resolved_name resolve_name(std::string_view name);

// The index of the dot that begins the extension of name: the first "." of its last component
// that is not that component's first character; npos when it has none. It is the same dot in a
// name and in the path it was found at.
std::size_t extension_dot(std::string_view name);

// The path of a new output file named after an open input: when output_name is the input's
// first part (up to its extension's dot, or all of it) followed by appended letters, the input's
// found spelling of that part and the letters in the found input's case; else "".
std::string path_after_input(std::string_view output_name, std::string_view input_name,
                             std::string_view input_path);
