// The warning lines the two programs write on standard error after a conversion, word for word,
// for the tests that expect them. Each function gives one line with its line break, in the form
// compilers write: "ROOM.RAW:12: warning: " and the words. The file is the one named last, by
// default the one most tests convert: ROOM.RAW for tri2brush, LEVEL.MAP for brush2tri. A brush
// is named by its name line; "" is the unnamed brush.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace warning_lines {

// Gives the number and the words that agree with it: 1 gives "1 triangle line has", 3 gives "3
// triangle lines have", and 0 takes the plural too. Callers pass the verb together with the noun
// where the two stand side by side, so that both change at once.
inline std::string counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// only_warnings below checks for exactly this form, so a change to the punctuation here has to be
// made there as well.
inline std::string start(const std::string& file, std::int64_t line) {
    return file + ":" + std::to_string(line) + ": warning: ";
}

// "" for one, " (the first is here)" for more.
inline std::string here(std::int64_t count) {
    // Begins with a space and ends without punctuation, because callers put it straight after a
    // word and follow it with their own colon. The line number given to start is then that of the
    // first case.
    return count == 1 ? "" : " (the first is here)";
}

// ' ("Wall" begins here)' or ' (the first, "Wall", begins here)'; the unnamed brush for "".
inline std::string brush(std::int64_t count, const std::string& name) {
    // The quotation marks belong to a real name only; the name itself goes in as it is, with
    // nothing escaped.
    std::string named = name.empty() ? "the unnamed brush" : "\"" + name + "\"";
    return count == 1 ? " (" + named + " begins here)" : " (the first, " + named + ", begins here)";
}

inline std::string its(std::int64_t count) {
    return count == 1 ? "its" : "their";
}

// The plural is "each", not "them", to fit the advice "split each into convex groups".
inline std::string it(std::int64_t count) {
    return count == 1 ? "it" : "each";
}

} // namespace warning_lines

// The using directive stays inside each function: at file scope, names as short as it, its and
// here would be visible unqualified in every test that includes this header.
inline std::string double_spaces_warning(std::int64_t count, std::int64_t line,
                                         const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "triangle line has", "triangle lines have") +
           " two spaces in a row" + here(count) +
           ": the numbers after them moved on; make the spaces single (tr -s ' ')\n";
}

inline std::string tab_warning(std::int64_t count, std::int64_t line,
                               const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "triangle line has", "triangle lines have") +
           " a tab between numbers" + here(count) +
           ": both were read as one number; use single spaces instead\n";
}

inline std::string too_few_fields_warning(std::int64_t count, std::int64_t line,
                                          const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "triangle line has", "triangle lines have") +
           " fewer than nine numbers" + here(count) +
           ": the missing ones were written as 0; a name must not begin with a digit\n";
}

inline std::string too_many_numbers_warning(std::int64_t count, std::int64_t line,
                                            const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "triangle line has", "triangle lines have") +
           " more than nine numbers" + here(count) +
           ": those after the ninth were not read; write only the nine coordinates\n";
}

inline std::string not_a_number_warning(std::int64_t count, std::int64_t line,
                                        const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "triangle line has", "triangle lines have") +
           " a field that is not a number" + here(count) +
           ": read as far as it is one, or as 0; write plain numbers such as -12.5\n";
}

inline std::string flat_warning(std::int64_t count, std::int64_t line,
                                const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "triangle has", "triangles have") +
           " corners on one line or in one point" + here(count) +
           ": editors drop such planes; remove them, or keep decimal points\n";
}

inline std::string repeated_warning(std::int64_t count, std::int64_t line,
                                    const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    // The verb changes along with the noun: "1 triangle repeats", but "2 triangles repeat".
    return start(file, line) + counted(count, "triangle repeats", "triangles repeat") +
           " an earlier one of the brush" + here(count) +
           ": editors keep one plane; remove the repeats\n";
}

// The name is that of the first brush concerned and has no default, since "" already means the
// unnamed brush. It comes before file, and both are strings, so swapped arguments still compile.
inline std::string few_planes_warning(std::int64_t count, std::int64_t line,
                                      const std::string& name,
                                      const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "brush has", "brushes have") +
           " fewer than four planes" + brush(count, name) +
           ": no solid; give each solid four or more triangles\n";
}

inline std::string not_closed_warning(std::int64_t count, std::int64_t line,
                                      const std::string& name,
                                      const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "brush is", "brushes are") + " not closed" +
           brush(count, name) + ": a face is missing, open or flipped; close the mesh\n";
}

inline std::string not_convex_warning(std::int64_t count, std::int64_t line,
                                      const std::string& name,
                                      const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    // The count is needed in four places to keep the sentence in agreement: for 2 it reads "2
    // brushes are not convex (the first, ...): editors build where their planes meet; split each
    // into convex groups".
    return start(file, line) + counted(count, "brush is", "brushes are") + " not convex" +
           brush(count, name) + ": editors build where " + its(count) + " planes meet; split " +
           it(count) + " into convex groups\n";
}

inline std::string inside_out_warning(std::int64_t count, std::int64_t line,
                                      const std::string& name,
                                      const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "brush is", "brushes are") + " inside out" +
           brush(count, name) + ": " + its(count) +
           " planes face inward and editors build nothing; flip the normals\n";
}

inline std::string unjudged_warning(std::int64_t count, std::int64_t line, const std::string& name,
                                    const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    // The verb comes only after "over 4,096 planes", so counted gets the noun with "of", and "is"
    // or "are" is chosen separately.
    return start(file, line) + counted(count, "brush of", "brushes of") + " over 4,096 planes " +
           (count == 1 ? "is" : "are") + " closed, convexity not judged" + brush(count, name) +
           "; split " + it(count) + " into convex groups\n";
}

inline std::string long_line_warning(std::int64_t count, std::int64_t line,
                                     const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "line is", "lines are") + " longer than 260 bytes" +
           here(count) +
           ": a later piece was read as a triangle or a name line; break such lines\n";
}

inline std::string nul_warning(std::int64_t count, std::int64_t line,
                               const std::string& file = "ROOM.RAW") {
    using namespace warning_lines;
    // The doubled backslash makes the message show \000 as text. A single one would put a real NUL
    // into the literal, and appending it as a C string would stop there, losing the rest of the
    // line and its line break.
    return start(file, line) + counted(count, "line is", "lines are") + " cut at a NUL byte" +
           here(count) + ": the bytes after it were dropped; remove the NULs (tr -d '\\000')\n";
}

// From here on the default file is LEVEL.MAP.
inline std::string planes_outside_warning(std::int64_t count, std::int64_t line,
                                          const std::string& file = "LEVEL.MAP") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "plane line is", "plane lines are") +
           " outside any brush" + here(count) +
           ": skipped; put a line \"{\" before them and a line \"}\" after them\n";
}

// The counterpart of long_line_warning for a map file: the limit is the same, but a later piece
// can be taken for other things, so the words differ.
inline std::string map_long_line_warning(std::int64_t count, std::int64_t line,
                                         const std::string& file = "LEVEL.MAP") {
    using namespace warning_lines;
    return start(file, line) + counted(count, "line is", "lines are") + " longer than 260 bytes" +
           here(count) +
           ": a later piece was read as a plane, a brace or a name; break such lines\n";
}

inline std::string skipped_blocks_warning(std::int64_t count, std::int64_t line,
                                          const std::string& file = "LEVEL.MAP") {
    using namespace warning_lines;
    // "in an entity" stands between noun and verb, so "was" or "were" is chosen apart from
    // counted.
    return start(file, line) + counted(count, "block", "blocks") +
           " without plane lines in an entity " + (count == 1 ? "was" : "were") + " skipped" +
           here(count) + ": patches give no triangles; turn them into brushes if needed\n";
}

// Concerns the file as a whole, so it takes no count and the line number is fixed at 1.
inline std::string nothing_written_warning(const std::string& file = "LEVEL.MAP") {
    return warning_lines::start(file, 1) +
           "no brush with planes, so the RAW file is empty; only the plane lines of brushes "
           "become triangles\n";
}

// True when the text is nothing but warning lines of the file, "FILE:N: warning: ", each ended
// by LF, as the warnings after a conversion are; the empty text too.
inline bool only_warnings(const std::string& text, const std::string& file) {
    // Stands at the start of a line on each round; a round checks one line and moves past its LF.
    std::size_t at = 0;
    while (at < text.size()) {
        // compare shortens its range at the end of the text, so a remainder shorter than the file
        // name and colon is simply unequal.
        if (text.compare(at, file.size() + 1, file + ":") != 0) return false;
        std::size_t end = text.find('\n', at);
        // In "ROOM.RAW:12: warning: " at position 0, number is 9 and digits stops at 11. Without
        // an LF, end is npos, and the loop ends at the null character a const string gives at its
        // size.
        std::size_t number = at + file.size() + 1, digits = number;
        while (digits < end && text[digits] >= '0' && text[digits] <= '9') ++digits;
        // Refuses an unfinished last line, a missing number and a wrong prefix; 11 is the length
        // of ": warning: ". The words after the prefix are not looked at.
        if (end == std::string::npos || digits == number ||
            text.compare(digits, 11, ": warning: ") != 0)
            return false;
        at = end + 1;
    }
    return true;
}

// The rows the warning lines of text take on a terminal of the width, as a capture shows them:
// each line wrapped, the spaces at the rows' ends dropped.
inline std::vector<std::string> terminal_rows(const std::string& text, std::size_t width) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without LF still gives its rows; start then passes the size and the loop
        // ends.
        if (end == std::string::npos) end = text.size();
        // The width must be at least 1, since it is the step. At width 60, a line of 130 bytes
        // gives rows of 60, 60 and 10, one of exactly 60 gives a single row, and an empty line
        // gives none.
        for (std::size_t at = start; at < end; at += width) {
            // Counts bytes, so the rows match the screen only where each character is one byte and
            // one cell wide. The minimum keeps the last piece from running into the next line.
            std::string row = text.substr(at, std::min(width, end - at));
            while (!row.empty() && row.back() == ' ') row.pop_back();
            // A row that held only spaces is kept as an empty string, so that the rows after it
            // keep their places.
            rows.push_back(row);
        }
        start = end + 1;
    }
    return rows;
}
