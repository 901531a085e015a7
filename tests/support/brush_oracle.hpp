// The judgement of a brush's shape done the plain way, for the tests that check tri2brush's: the
// brushes of a MAP file as written, their coordinates read from the text as exact decimals and
// brought to one unit, every sum and product in 128 bits with each step checked for overflow,
// every corner against every plane, nothing skipped early. Where 128 bits do not hold a step the
// verdict is unknown, which the tests avoid.
#pragma once

#include <array>
#include <string>
#include <vector>

// A triangle as a MAP plane line holds it: the nine coordinates' text.
using plane_text = std::array<std::string, 9>;

struct map_brush {
    std::string name; // from its name comment "// Brush name -- 'NAME' //"
    std::vector<plane_text> planes;
};

// The brushes of a MAP file as tri2brush writes it, in file order.
std::vector<map_brush> brushes_of_map(const std::string& map);

enum class oracle_verdict {
    sound,      // closed, bounded, every corner on or behind every plane
    few_planes, // fewer than four plane lines
    not_closed, // the area vectors of the distinct triangles do not sum to zero, or span less
                // than all three directions
    not_convex,
    inside_out,
    not_judged, // closed, and more than 4,096 plane lines
    unknown,    // a step did not fit 128 bits
};

// The verdict on a brush of these planes. A plane that repeats an earlier one corner for corner,
// in the same turn, counts once; a flat plane (area vector 0) and its corners take no part in
// the corner test.
oracle_verdict judge_by_oracle(const std::vector<plane_text>& planes);
// How many of the planes repeat an earlier one of them corner for corner in the same turn.
int repeats_by_oracle(const std::vector<plane_text>& planes);
// The name of a verdict, for messages.
const char* verdict_name(oracle_verdict verdict);
