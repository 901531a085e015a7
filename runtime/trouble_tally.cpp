#include "trouble_tally.hpp"

void tally_at(trouble_tally& tally, std::int64_t line) {
    if (tally.count++ == 0) tally.first_line = line;
    tally.last_line = line;
}

void tally_line_at(trouble_tally& tally, std::int64_t line) {
    if (tally.count == 0 || tally.last_line != line) tally_at(tally, line);
}

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string first_is_here(std::int64_t count) {
    return count == 1 ? std::string() : std::string(" (the first is here)");
}
