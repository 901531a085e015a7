/*
 * Updates the caller's tally in place as troubles come, and words plain numbers for the warnings.
 */
#include "trouble_tally.hpp"

// The count must start at 0: first_line is set only then.
void tally_at(trouble_tally& tally, std::int64_t line) {
    if (tally.count++ == 0) tally.first_line = line;
    tally.last_line = line;
}

// Compares with the last line only, so pieces of one line must come consecutively.
void tally_line_at(trouble_tally& tally, std::int64_t line) {
    if (tally.count == 0 || tally.last_line != line) tally_at(tally, line);
}

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string first_place(std::int64_t count, std::int64_t line, std::string_view at) {
    return std::string(count == 1 ? "" : "the first ") + std::string(at) + " line " +
           std::to_string(line);
}
