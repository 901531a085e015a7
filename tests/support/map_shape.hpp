// The nesting of a MAP file as level editors read it, for the tests that check what tri2brush
// writes: braces that match, every plane line inside a brush, no brush without planes, and no
// byte after the last line end. Lines end at LF, one CR before it dropped, and count without the
// spaces at their ends; a line beginning with "{" or "}" opens or closes a block, one beginning
// with "(" is a plane line.
#pragma once

#include <string>
#include <vector>

struct map_shape {
    bool balanced = true;     // no "}" without its "{", and no block open at the end
    int brushes = 0;          // blocks opened inside the entity, at depth 2
    int planes = 0;           // plane lines at depth 2
    int stray_planes = 0;     // plane lines at any other depth
    int empty_brushes = 0;    // brushes closed without a plane line
    int entities = 0;         // blocks at depth 1
    bool ends_cleanly = true; // the file ends with a line end: no NUL or other byte after it
};

map_shape shape_of_map(const std::string& bytes);
// The lines of a file as the shape reads them: each without its LF and one CR before it, and
// without the spaces at its ends.
std::vector<std::string> trimmed_lines(const std::string& bytes);
// The problems of the shape in words, "" for a MAP file editors open.
std::string shape_problems(const map_shape& shape);
