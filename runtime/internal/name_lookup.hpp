// How a code page 437 name finds its file on a file system that tells letter case apart: the
// operations of file_names.hpp and the steps under them. Every step is one to one: a name has one
// spelling on disk (cp437_name_utf8), a name on disk at most one code page 437 spelling
// (name_spelling), and two names are the same whatever their case only when they differ in
// letters that upper_case pairs.
#pragma once

#include <string>
#include <string_view>

// What a name must reach: a folder, or an ordinary file (a regular file, also through links).
enum class entry_kind { folder, file };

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

// Finds the entry of the kind a name gives: the name as given, in capitals or in small letters
// when one of these is such an entry; else each component looked up in its folder (a folder, and
// the last one of the kind), an entry with the very bytes winning, then the one in capitals, then
// the first in byte order that is equal after upper_case. An entry of another kind hides none of
// these. "", "." and ".." stay as they are. A folder is read at most once a run (unless it
// changes), and not at all while the names asked for are there as spelled.
resolved_name resolve_name(std::string_view name, entry_kind kind);

// The index of the dot that begins the extension of name: the first "." of its last component
// that is not that component's first character; npos when it has none. It is the same dot in a
// name and in the path it was found at.
std::size_t extension_dot(std::string_view name);

// The text with the capitals that upper_case makes turned back into their small letters.
std::string lower_case(std::string_view text);
// True when the name, spelled exactly so, is an ordinary file; no folder is read.
bool names_ordinary_file(std::string_view name);
// The letters (code page 437) in small letters when the text has a small letter and no capital,
// else in capitals: the case a file's letters take after a text they follow.
std::string in_the_case_of(std::string_view letters, std::string_view text);
// The path of the output file beside an input found at input_path (UTF-8): in the same folder,
// the input's first part (up to and including its extension's dot, or all of it and a dot) as
// it is spelled there, then the letters in the case of the input's text after that dot (or of
// its whole file name). When no ordinary file is there so but one of the name in another case
// is, that one: the one whose first part is spelled as the input's, else the first in byte
// order.
std::string output_path_beside(const std::string& input_path, std::string_view letters);
