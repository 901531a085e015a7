/*
 * Keeps one tally for each kind of trouble and turns the tallies into warnings. field_trouble only
 * judges a line and counts nothing, so its caller has to pass the kind on to a note function.
 * print_warnings then walks the tallies and has warning_text word each one that is not zero. The
 * enumerator's value is the tally's index throughout, so a new kind needs its enumerator,
 * trouble_kinds and a case in warning_text together.
 */
#include "troubles.hpp"

#include "number_text.hpp"
#include "stop.hpp"

trouble_tally troubles[trouble_kinds] = {};

void forget_troubles() {
    // Clears the count and the first line together, so that no line number of an earlier run is
    // left for a warning.
    for (trouble_tally& tally : troubles) tally = {};
}

void note_trouble(trouble kind, std::int64_t line) {
    // The index is not checked: every enumerator must stay below trouble_kinds.
    tally_at(troubles[static_cast<int>(kind)], line);
}

void note_line_trouble(trouble kind, std::int64_t line) {
    tally_line_at(troubles[static_cast<int>(kind)], line);
}

std::optional<trouble> field_trouble(std::string_view line) {
    // The fields as the coordinates take them: every single space separates, so two in a row
    // enclose an empty field. The line is trimmed: its first and last fields are never empty.
    bool empty = false, tab = false, not_a_number = false;
    // Counts empty fields too and stops at nine, so whatever follows the ninth field is not
    // judged.
    int fields = 0;
    std::size_t from = 0;
    while (fields < 9) {
        std::size_t space = line.find(' ', from);
        std::string_view field = line.substr(
            from, space == std::string_view::npos ? std::string_view::npos : space - from);
        ++fields;
        // The tests are chained, so a field with a tab is put down to the tab alone and not also
        // to being no number.
        if (field.empty())
            empty = true;
        else if (field.find('\t') != std::string_view::npos)
            tab = true;
        else if (static_cast<std::size_t>(numeric_length(field)) != field.size())
            not_a_number = true;
        // Without this exit npos + 1 would wrap to 0 and the scan would start over; with it "1 2
        // 3" leaves the loop with fields at 3.
        if (space == std::string_view::npos) break;
        from = space + 1;
    }
    // The choice is made after the scan, so rank decides and not place: in "1 x  2" the x comes
    // first, yet the answer is double_spaces. A tab that joins numbers also leaves the line short
    // of fields, and is named as the cause before the shortage.
    if (empty) return trouble::double_spaces;
    if (tab) return trouble::tab_in_fields;
    if (fields < 9) return trouble::too_few_fields;
    if (not_a_number) return trouble::not_a_number;
    return std::nullopt;
}

std::string warning_text(trouble kind, std::int64_t count, std::int64_t line) {
    std::string lines = counted(count, "triangle line", "triangle lines");
    // Shared by the kinds met at a single line; the two brush kinds word their own place with
    // "begun at", as their line is where the brush began.
    std::string at = " (" + first_place(count, line) + "): ";
    switch (kind) {
    case trouble::double_spaces:
        return lines + " with two spaces in a row among the nine numbers" + at +
               "the numbers after them moved on to later coordinates and the empty field between "
               "them was read as 0; make the spaces single, for one with tr -s ' '";
    case trouble::tab_in_fields:
        return lines + " with a tab among the nine numbers" + at +
               "numbers joined by a tab were read as one field and the coordinates missing after "
               "it as 0; put single spaces between the numbers, for one with tr -s '\\t ' ' '";
    case trouble::too_few_fields:
        return lines + " with fewer than nine numbers" + at +
               "the missing coordinates were written as 0; every line that begins with a number "
               "is a triangle, so a name line must not begin with one";
    case trouble::not_a_number:
        return lines + " with a field that is not a number" + at +
               "such a field was read as far as it is a number, or as 0; write each coordinate "
               "as a plain number such as -12.5 (a comma is no decimal point)";
    case trouble::flat_triangle:
        return counted(count, "triangle", "triangles") +
               " whose corners lie on one line or in one point as the MAP file holds them" + at +
               "editors drop such planes; remove them in the modeller, or keep decimal points "
               "where rounding made them flat";
    case trouble::few_planes:
        return counted(count, "brush", "brushes") +
               " of fewer than four planes, which is no solid (" +
               first_place(count, line, "begun at") +
               "): editors reject or drop such a brush; each name line begins a brush of the "
               "triangles after it, so put one before each convex solid of four or more "
               "triangles";
    case trouble::inward_brush:
        return counted(count, "brush", "brushes") + " wound counter-clockwise seen from outside (" +
               first_place(count, line, "begun at") +
               "): their planes face inward and editors build nothing of them; flip the normals "
               "in the modeller and export again";
    case trouble::long_line:
        return counted(count, "line", "lines") +
               " longer than 260 bytes, a CR at the end counted, read in pieces of 261" + at +
               "a later piece was taken as a triangle or a name line of its own; break such "
               "lines, or shorten the names and comments";
    case trouble::nul_in_line:
        return counted(count, "line", "lines") + " cut at a NUL byte" + at +
               "the bytes after the NUL up to the line end were dropped; remove the NUL bytes, "
               "for one with tr -d '\\000'";
    }
    // Reached only by a value that is no enumerator, since every case returns.
    return std::string();
}

void print_warnings() {
    for (int kind = 0; kind < trouble_kinds; ++kind) {
        // The index turns back into its kind by a cast, which holds while the enumerators run from
        // 0 without gaps.
        const trouble_tally& tally = troubles[kind];
        if (tally.count > 0)
            print_cause_line(
                warning_text(static_cast<trouble>(kind), tally.count, tally.first_line));
    }
}
