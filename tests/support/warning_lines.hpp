// The warning lines the two programs write on standard error after a conversion, word for word,
// for the tests that expect them. Each function gives one line with its line break.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace warning_lines {

// Only 1 takes the singular, so 0 would give "0 triangle lines".
inline std::string counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "(at line 3): " or "(the first at line 3): ".
inline std::string at(std::int64_t count, std::int64_t line) {
    return std::string(" (") + (count == 1 ? "" : "the first ") + "at line " +
           std::to_string(line) + "): ";
}

// "(begun at line 3): " or "(the first begun at line 3): ".
inline std::string begun(std::int64_t count, std::int64_t line) {
    // For brushes, which span several lines and are placed by the line they begin on; the spacing
    // is that of at().
    return std::string(" (") + (count == 1 ? "" : "the first ") + "begun at line " +
           std::to_string(line) + "): ";
}

} // namespace warning_lines

inline std::string double_spaces_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    return "tri2brush: " + counted(count, "triangle line", "triangle lines") +
           " with two spaces in a row among the nine numbers" + at(count, line) +
           "the numbers after them moved on to later coordinates and the empty field between "
           "them was read as 0; make the spaces single, for one with tr -s ' '\n";
}

inline std::string tab_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    // The doubled backslash puts the two characters \t into the message, which tr itself reads as
    // a tab; a single one would print a real tab inside the quotes.
    return "tri2brush: " + counted(count, "triangle line", "triangle lines") +
           " with a tab among the nine numbers" + at(count, line) +
           "numbers joined by a tab were read as one field and the coordinates missing after it "
           "as 0; put single spaces between the numbers, for one with tr -s '\\t ' ' '\n";
}

inline std::string too_few_fields_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    // The wording after the place has to fit one line as well as many, since only the counted noun
    // and the place change with count.
    return "tri2brush: " + counted(count, "triangle line", "triangle lines") +
           " with fewer than nine numbers" + at(count, line) +
           "the missing coordinates were written as 0; every line that begins with a number is "
           "a triangle, so a name line must not begin with one\n";
}

inline std::string not_a_number_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    return "tri2brush: " + counted(count, "triangle line", "triangle lines") +
           " with a field that is not a number" + at(count, line) +
           "such a field was read as far as it is a number, or as 0; write each coordinate as a "
           "plain number such as -12.5 (a comma is no decimal point)\n";
}

inline std::string flat_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    // The noun is "triangle", not "triangle line": the message speaks of the corners as the MAP
    // file holds them, after any rounding, and not of how the input line is written.
    return "tri2brush: " + counted(count, "triangle", "triangles") +
           " whose corners lie on one line or in one point as the MAP file holds them" +
           at(count, line) +
           "editors drop such planes; remove them in the modeller, or keep decimal points where "
           "rounding made them flat\n";
}

inline std::string few_planes_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    // begun() and not at(): the fault belongs to the whole brush, so the line named is where the
    // brush starts.
    return "tri2brush: " + counted(count, "brush", "brushes") +
           " of fewer than four planes, which is no solid" + begun(count, line) +
           "editors reject or drop such a brush; each name line begins a brush of the triangles "
           "after it, so put one before each convex solid of four or more triangles\n";
}

inline std::string inward_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    // "wound" follows the noun without a verb, so "1 brush" and "3 brushes" both read correctly.
    return "tri2brush: " + counted(count, "brush", "brushes") +
           " wound counter-clockwise seen from outside" + begun(count, line) +
           "their planes face inward and editors build nothing of them; flip the normals in the "
           "modeller and export again\n";
}

inline std::string long_line_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    // Shares its wording up to the place with map_long_line_warning, apart from the program's
    // name; the advice differs because the later pieces are taken for other things there. A change
    // to the limit in the text concerns both.
    return "tri2brush: " + counted(count, "line", "lines") +
           " longer than 260 bytes, a CR at the end counted, read in pieces of 261" +
           at(count, line) +
           "a later piece was taken as a triangle or a name line of its own; break such lines, "
           "or shorten the names and comments\n";
}

inline std::string nul_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    // '\\000' prints a backslash and three zeros for tr to read. With a single backslash the
    // literal would hold a NUL, and joining it to the string would stop there, losing the end of
    // the message and its line break.
    return "tri2brush: " + counted(count, "line", "lines") + " cut at a NUL byte" +
           at(count, line) +
           "the bytes after the NUL up to the line end were dropped; remove the NUL bytes, for "
           "one with tr -d '\\000'\n";
}

inline std::string planes_outside_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    // From here on the lines begin with "brush2tri: ", so a test that passes a prefix to
    // only_warnings has to choose the one of the program it ran.
    return "brush2tri: " + counted(count, "plane line", "plane lines") + " outside any brush" +
           at(count, line) +
           "skipped, as only the plane lines of a brush become triangles; put a line \"{\" "
           "before them and a line \"}\" after them\n";
}

inline std::string map_long_line_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    return "brush2tri: " + counted(count, "line", "lines") +
           " longer than 260 bytes, a CR at the end counted, read in pieces of 261" +
           at(count, line) +
           "a later piece was taken as a plane line, a brace or a brush name of its own; break "
           "such lines\n";
}

inline std::string skipped_blocks_warning(std::int64_t count, std::int64_t line) {
    using namespace warning_lines;
    // "skipped" comes after the noun and its description, so the place that follows tells where
    // the first skipped block is.
    return "brush2tri: " + counted(count, "block", "blocks") +
           " without plane lines in an entity skipped" + at(count, line) +
           "only brushes of plane lines become triangles, so patches and the like give none; "
           "turn them into brushes in the editor if they are needed\n";
}

// A constant rather than a function, as it has neither a count nor a place; inline gives all the
// files that include it one shared object.
inline const std::string nothing_written_warning =
    "brush2tri: no brush with planes: the RAW file is empty\n";

// True when the text is nothing but lines that begin with the program's name and ": ", each
// ended by LF, as the warnings after a conversion are; the empty text too.
inline bool only_warnings(const std::string& text, const std::string& start) {
    // at stands at the start of a line in every round. start has to hold the whole prefix, such as
    // "tri2brush: ", with its colon and space.
    std::size_t at = 0;
    while (at < text.size()) {
        // A rest shorter than start compares unequal, so a cut-off last line gives false without
        // reading past the end.
        if (text.compare(at, start.size(), start) != 0) return false;
        std::size_t end = text.find('\n', at);
        // A last line without its LF fails even when its prefix is right, which catches output
        // that stops in the middle.
        if (end == std::string::npos) return false;
        at = end + 1;
    }
    return true;
}

// The rows the warning lines of text take on a terminal of the width, as a capture shows them:
// each line wrapped, the spaces at the rows' ends dropped.
inline std::vector<std::string> terminal_rows(const std::string& text, std::size_t width) {
    // Bytes are counted as columns, which holds for the plain ASCII of these warnings. width must
    // be above 0, or the inner loop would never move on. "ab cdef\n" at width 3 gives "ab", "cde"
    // and "f".
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a break runs to the end of the text; start then passes the size and
        // the outer loop ends.
        if (end == std::string::npos) end = text.size();
        // A line that fills its rows exactly adds no empty one: 8 bytes at width 4 start rows at 0
        // and 4 only.
        for (std::size_t at = start; at < end; at += width) {
            std::string row = text.substr(at, std::min(width, end - at));
            while (!row.empty() && row.back() == ' ') row.pop_back();
            // A piece of nothing but spaces is added as an empty row, so the rows after it keep
            // their places in a comparison with a capture.
            rows.push_back(row);
        }
        start = end + 1;
    }
    return rows;
}
