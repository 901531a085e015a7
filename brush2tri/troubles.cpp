/*
 * Keeps one tally per kind of trouble, indexed by the enum's value. The note functions add to a
 * tally during the conversion, and print_warnings afterwards turns each tally with a count above
 * zero into a line through warning_text. The tallies last as long as the process, so a second run
 * needs forget_troubles first.
 */
#include "troubles.hpp"

#include "stop.hpp"

trouble_tally troubles[trouble_kinds] = {};

void forget_troubles() {
    for (trouble_tally& tally : troubles) tally = {};
}

void note_trouble(trouble kind, std::int64_t line) {
    tally_at(troubles[static_cast<int>(kind)], line);
}

void note_line_trouble(trouble kind, std::int64_t line) {
    tally_line_at(troubles[static_cast<int>(kind)], line);
}

std::string warning_text(trouble kind, std::int64_t count, std::int64_t line) {
    std::string at = " (" + first_place(count, line) + "): ";
    switch (kind) {
    case trouble::plane_outside_brush:
        return counted(count, "plane line", "plane lines") + " outside any brush" + at +
               "skipped, as only the plane lines of a brush become triangles; put a line \"{\" "
               "before them and a line \"}\" after them";
    case trouble::long_line:
        return counted(count, "line", "lines") +
               " longer than 260 bytes, a CR at the end counted, read in pieces of 261" + at +
               "a later piece was taken as a plane line, a brace or a brush name of its own; "
               "break such lines";
    case trouble::skipped_block:
        return counted(count, "block", "blocks") + " without plane lines in an entity skipped" +
               at +
               "only brushes of plane lines become triangles, so patches and the like give "
               "none; turn them into brushes in the editor if they are needed";
    case trouble::nothing_written: return "no brush with planes: the RAW file is empty";
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return std::string();
}

void print_warnings() {
    // The index is cast back to the enum, so trouble_kinds must equal the number of enumerators,
    // whose values run from 0 without gaps.
    for (int kind = 0; kind < trouble_kinds; ++kind) {
        const trouble_tally& tally = troubles[kind];
        if (tally.count > 0)
            print_cause_line(
                warning_text(static_cast<trouble>(kind), tally.count, tally.first_line));
    }
}
