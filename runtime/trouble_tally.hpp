// Counting the troubles of one kind that a conversion meets, and the words common to the
// warnings written about them after it (print_warning_line in runtime_error.hpp writes them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How often a kind of trouble was met, the line of the input of the first time and of the
// last.
struct trouble_tally {
    std::int64_t count;
    std::int64_t first_line;
    std::int64_t last_line;
};

// Counts one met at the given line of the input.
void tally_at(trouble_tally& tally, std::int64_t line);
// The same, but a line counts once, whatever pieces it was read in.
void tally_line_at(trouble_tally& tally, std::int64_t line);
// "3 triangle lines" or "1 triangle line".
std::string counted(std::int64_t count, std::string_view one, std::string_view many);
// Where the line of a warning stands among the count it tells of: "" for one, which is there,
// and " (the first is here)" for more.
std::string first_is_here(std::int64_t count);
