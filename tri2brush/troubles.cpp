#include "troubles.hpp"

#include "troubles_internal.hpp"

namespace {

// A brush's name as a warning shows it: long names cut, so that the line stays short, and a
// double quote shown as a single one, so that no editor takes the name for a file's.
constexpr std::size_t longest_name = 20;
std::string shown_name(std::string_view name) {
    std::string shown(name.substr(0, name.size() > longest_name ? longest_name - 3 : name.size()));
    if (name.size() > longest_name) shown += "...";
    for (char& c : shown)
        if (c == '"') c = '\'';
    return shown;
}

// Where the first brush of the count begins, named: ' ("Wall" begins here)' for one,
// ' (the first, "Wall", begins here)' for more; an empty name is "the unnamed brush".
std::string first_brush(std::int64_t count, std::string_view name) {
    std::string named = name.empty() ? "the unnamed brush" : "\"" + shown_name(name) + "\"";
    if (count == 1) return " (" + named + " begins here)";
    return " (the first, " + named + ", begins here)";
}

// "its" or "their", "it" or "each", as count says.
std::string_view its(std::int64_t count) {
    return count == 1 ? "its" : "their";
}
std::string_view it(std::int64_t count) {
    return count == 1 ? "it" : "each";
}

// The words of a warning whose words do not change with the count but for its subject: the
// subject for one and for more, what happened, whether the first is a brush (named) or a line,
// and what to do.
struct warning_row {
    const char* one;
    const char* many;
    const char* what;
    bool of_brushes;
    const char* to_do;
};
// In the order of the kinds; not_convex, inside_out and convexity_unjudged have words of their
// own, which change with the count (their rows give the subject).
// clang-format off
constexpr warning_row words[trouble_kinds] = {
    {"triangle line has", "triangle lines have", " two spaces in a row", false, ": the numbers after them moved on; make the spaces single (tr -s ' ')"},
    {"triangle line has", "triangle lines have", " a tab between numbers", false, ": both were read as one number; use single spaces instead"},
    {"triangle line has", "triangle lines have", " fewer than nine numbers", false, ": the missing ones were written as 0; a name must not begin with a digit"},
    {"triangle line has", "triangle lines have", " more than nine numbers", false, ": those after the ninth were not read; write only the nine coordinates"},
    {"triangle line has", "triangle lines have", " a field that is not a number", false, ": read as far as it is one, or as 0; write plain numbers such as -12.5"},
    {"triangle has", "triangles have", " corners on one line or in one point", false, ": editors drop such planes; remove them, or keep decimal points"},
    {"triangle repeats", "triangles repeat", " an earlier one of the brush", false, ": editors keep one plane; remove the repeats"},
    {"brush has", "brushes have", " fewer than four planes", true, ": no solid; give each solid four or more triangles"},
    {"brush is", "brushes are", " not closed", true, ": a face is missing, open or flipped; close the mesh"},
    {"brush is", "brushes are", " not convex", true, ""},
    {"brush is", "brushes are", " inside out", true, ""},
    {"brush of", "brushes of", " over 4,096 planes", true, ""},
    {"line is", "lines are", " longer than 260 bytes", false, ": a later piece was read as a triangle or a name line; break such lines"},
    {"line is", "lines are", " cut at a NUL byte", false, ": the bytes after it were dropped; remove the NULs (tr -d '\\000')"},
};
// clang-format on

} // namespace

std::string warning_text(trouble kind, std::int64_t count, std::string_view brush_name) {
    const warning_row& w = words[static_cast<int>(kind)];
    std::string subject = counted(count, w.one, w.many);
    std::string first = w.of_brushes ? first_brush(count, brush_name) : first_is_here(count);
    std::string split = "split " + std::string(it(count)) + " into convex groups";
    switch (kind) {
    case trouble::not_convex:
        return subject + w.what + first + ": editors build where " + std::string(its(count)) +
               " planes meet; " + split;
    case trouble::inside_out:
        return subject + w.what + first + ": " + std::string(its(count)) +
               " planes face inward and editors build nothing; flip the normals";
    case trouble::convexity_unjudged:
        return subject + w.what + (count == 1 ? " is" : " are") + " closed, convexity not judged" +
               first + "; " + split;
    default: return subject + w.what + first + w.to_do;
    }
}

std::string warning_words_of(int kind, const trouble_tally& tally) {
    return warning_text(static_cast<trouble>(kind), tally.count, tally.first_name);
}
