// The judgement of a brush once its last plane is in, as the map compiler builds it: a brush is
// the space on the inner side of all its planes, so it is the solid its triangles show only when
// they close around it and every corner lies on or behind every plane ("behind" is the side a
// triangle wound clockwise, seen from outside, faces away from). Decided exactly, on the corners
// as the MAP file holds them.
#pragma once

#include "brush_shape.hpp"

enum class brush_verdict {
    sound,      // closed, every corner on or behind every plane and some corner behind one
    few_planes, // fewer than four planes, which is no solid
    not_closed, // the area vectors do not sum to zero, or do not span all three directions
    not_convex, // closed, with a corner in front of a plane and one behind a plane
    inside_out, // closed, every corner on or in front of every plane: the planes face inward
    not_judged, // closed, with more planes than the brush keeps: convexity not judged
};

// The verdict on the brush. Closed is the area sum zero (plane_geometry.hpp) and, for a brush of
// at most kept_plane_limit planes, the area vectors spanning all three directions (a tube open
// at both ends sums to zero too); the corners are tested only for such a closed brush, every
// corner of a plane that is not flat against every such plane, stopping where the verdict is
// settled, at the first corner in front of a plane when none lies behind. Its cost is at most
// the planes times the distinct corners, twice. A brush of more planes is judged closed on its
// area sum alone.
brush_verdict judge_brush(brush_shape& brush);

// The judgement of a brush of at most kept_plane_limit planes whose area sum is zero: not_closed
// when its area vectors do not span all three directions, else the corner test's sound,
// not_convex or inside_out.
brush_verdict judge_corners(const brush_shape& brush);
