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

// The verdict on a brush whose last plane is in (brush_judgement.cpp says how it is reached).
brush_verdict judge_brush(brush_shape& brush);
