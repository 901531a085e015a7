#include "troubles.hpp"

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

// "1 triangle line has" or "3 triangle lines have", and the rest.
std::string told(std::int64_t count, std::string_view one, std::string_view many,
                 std::string_view rest) {
    return counted(count, one, many) + std::string(rest);
}

// "its" or "their", "it" or "each", as count says.
std::string_view its(std::int64_t count) {
    return count == 1 ? "its" : "their";
}
std::string_view it(std::int64_t count) {
    return count == 1 ? "it" : "each";
}

} // namespace

std::string warning_text(trouble kind, std::int64_t count, std::string_view brush_name) {
    std::string here = first_is_here(count);
    std::string brush = first_brush(count, brush_name);
    std::string its_planes = std::string(its(count)) + " planes";
    std::string split = "split " + std::string(it(count)) + " into convex groups";
    switch (kind) {
    case trouble::double_spaces:
        return told(count, "triangle line has", "triangle lines have",
                    " two spaces in a row" + here +
                        ": the numbers after them moved on; make the spaces single (tr -s ' ')");
    case trouble::tab_in_fields:
        return told(count, "triangle line has", "triangle lines have",
                    " a tab between numbers" + here +
                        ": both were read as one number; use single spaces instead");
    case trouble::too_few_fields:
        return told(count, "triangle line has", "triangle lines have",
                    " fewer than nine numbers" + here +
                        ": the missing ones were written as 0; a name must not begin with a digit");
    case trouble::too_many_numbers:
        return told(count, "triangle line has", "triangle lines have",
                    " more than nine numbers" + here +
                        ": those after the ninth were not read; write only the nine coordinates");
    case trouble::not_a_number:
        return told(count, "triangle line has", "triangle lines have",
                    " a field that is not a number" + here +
                        ": read as far as it is one, or as 0; write plain numbers such as -12.5");
    case trouble::flat_triangle:
        return told(count, "triangle has", "triangles have",
                    " corners on one line or in one point" + here +
                        ": editors drop such planes; remove them, or keep decimal points");
    case trouble::repeated_triangle:
        return told(count, "triangle repeats", "triangles repeat",
                    " an earlier one of the brush" + here +
                        ": editors keep one plane; remove the repeats");
    case trouble::few_planes:
        return told(count, "brush has", "brushes have",
                    " fewer than four planes" + brush +
                        ": no solid; give each solid four or more triangles");
    case trouble::not_closed:
        return told(count, "brush is", "brushes are",
                    " not closed" + brush + ": a face is missing, open or flipped; close the mesh");
    case trouble::not_convex:
        return told(count, "brush is", "brushes are",
                    " not convex" + brush + ": editors build where " + its_planes + " meet; " +
                        split);
    case trouble::inside_out:
        return told(count, "brush is", "brushes are",
                    " inside out" + brush + ": " + its_planes +
                        " face inward and editors build nothing; flip the normals");
    case trouble::convexity_unjudged:
        return told(count, "brush of", "brushes of",
                    std::string(" over 4,096 planes ") + (count == 1 ? "is" : "are") +
                        " closed, convexity not judged" + brush + "; " + split);
    case trouble::long_line:
        return told(count, "line is", "lines are",
                    " longer than 260 bytes" + here +
                        ": a later piece was read as a triangle or a name line; break such lines");
    case trouble::nul_in_line:
        return told(count, "line is", "lines are",
                    " cut at a NUL byte" + here +
                        ": the bytes after it were dropped; remove the NULs (tr -d '\\000')");
    }
    return std::string();
}

std::string warning_words_of(int kind, const trouble_tally& tally) {
    return warning_text(static_cast<trouble>(kind), tally.count, tally.first_name);
}
