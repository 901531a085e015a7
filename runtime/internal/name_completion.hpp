// Tab completion of the file name typed at a prompt that asks for one: the names a folder offers
// for what is typed, the part they share, and their listing in columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The entries of the folder that path names (its part up to its last "/", found as file names
// are found; the current folder when it has none) whose names begin with path's last part,
// ignoring case as names are found. Only ordinary files and folders count, also through links;
// a folder's name ends in "/". Names beginning with "." only when that part does; names with no
// code page 437 spelling, or holding a comma or a control byte, never. Code page 437 spellings,
// sorted as listed: ignoring case, then byte for byte.
std::vector<std::string> completion_candidates(std::string_view path);

// The longest beginning that every name has, ignoring case, spelled as the first name has it.
std::string common_beginning(const std::vector<std::string>& names);

// The names in columns that fit width: down the first column, then the next, as a shell lists
// them; each column as wide as the longest name and two spaces, and no spaces at a row's end.
std::vector<std::string> listing_rows(const std::vector<std::string>& names, int width);

// A listing of more names than this is shown only when the user says so at a question, as a
// shell asks before it fills the screen.
inline constexpr std::size_t names_listed_unasked = 100;
// That question for count names: "Display all 150 possibilities? (y or n)".
std::string listing_question(std::size_t count);

// What Tab does at the end of a line.
struct completion {
    std::string line;                // the line afterwards; the same line when nothing was added
    std::vector<std::string> listed; // the names to show under the line, when asked for
    bool beep;                       // nothing could be added
};

// Completes the name typed at the end of line: the whole line after its leading spaces. One
// candidate is added whole, several up to their common beginning; what was typed stays as it
// is. Nothing is added, with a beep, when there is no candidate, when the line would grow past
// max_length, and when the line holds a comma or begins with a double quote (the answer would
// not be that name). When several candidates share no more than what is typed, list_asked
// lists them instead of beeping.
completion complete_name(std::string_view line, std::size_t max_length, bool list_asked);
