/*
 * Builds the words of one warning: warning_words_of takes the count out of a tally, and
 * warning_text picks the sentence by kind and fits it to that count.
 */
#include "troubles.hpp"

#include "troubles_internal.hpp"

std::string warning_text(trouble kind, std::int64_t count) {
    std::string here = first_is_here(count);
    switch (kind) {
    case trouble::plane_outside_brush:
        return counted(count, "plane line is", "plane lines are") + " outside any brush" + here +
               ": skipped; put a line \"{\" before them and a line \"}\" after them";
    case trouble::long_line:
        return counted(count, "line is", "lines are") + " longer than 260 bytes" + here +
               ": a later piece was read as a plane, a brace or a name; break such lines";
    // The verb is chosen apart from the noun, as other words stand between them: a count of 1
    // takes "was", 2 takes "were".
    case trouble::skipped_block:
        return counted(count, "block", "blocks") + " without plane lines in an entity " +
               (count == 1 ? "was" : "were") + " skipped" + here +
               ": patches give no triangles; turn them into brushes if needed";
    case trouble::nothing_written:
        return "no brush with planes, so the RAW file is empty; only the plane lines of brushes "
               "become triangles";
    }
    // Reached only by a value that is no enumerator, which the unchecked cast in warning_words_of
    // lets through.
    return std::string();
}

std::string warning_words_of(int kind, const trouble_tally& tally) {
    return warning_text(static_cast<trouble>(kind), tally.count);
}
