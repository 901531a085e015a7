// The storage in which the fast plane stages read a line.
#pragma once

#include <cstddef>

// A line handed to a fast stage lies in storage that holds, right after the line, this many
// spaces. The stages look at its bytes eight and sixteen at a time and read no byte from 17 past
// the line's end on (each stage says why); a space ends the last field as it ends the others.
inline constexpr std::size_t line_slack = 32;
