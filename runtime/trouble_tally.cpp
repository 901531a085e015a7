/*
 * Keeps one tally per kind in a table shared by the whole program: the note functions raise the
 * counts, and close_and_warn turns the kinds that were met into warning lines.
 */
#include "trouble_tally.hpp"

#include "channels.hpp"
#include "runtime_error.hpp"

trouble_tally troubles[most_trouble_kinds] = {};

namespace {

void tally_at(trouble_tally& tally, std::int64_t line) {
    if (tally.count++ == 0) tally.first_line = line;
    tally.last_line = line;
}

} // namespace

void forget_troubles() {
    for (trouble_tally& tally : troubles) tally = {};
}

void note_trouble(int kind, std::int64_t line) {
    tally_at(troubles[kind], line);
}

void note_line_trouble(int kind, std::int64_t line) {
    trouble_tally& tally = troubles[kind];
    if (tally.count == 0 || tally.last_line != line) tally_at(tally, line);
}

void note_named_trouble(int kind, std::int64_t line, std::string_view name) {
    // The name goes in first, because tally_at raises the count tested here.
    if (troubles[kind].count == 0) troubles[kind].first_name = name;
    tally_at(troubles[kind], line);
}

void close_and_warn(int input_channel, int kinds, warning_words words) {
    // The warnings name the input as it is on disk, which its channel knows while it is open.
    std::string file = channel_file_name(input_channel);
    close_all();
    for (int kind = 0; kind < kinds; ++kind) {
        const trouble_tally& tally = troubles[kind];
        if (tally.count > 0) print_warning_line(file, tally.first_line, words(kind, tally));
    }
}

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string first_is_here(std::int64_t count) {
    return count == 1 ? std::string() : std::string(" (the first is here)");
}
