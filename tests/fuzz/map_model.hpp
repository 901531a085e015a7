// A plain model of a plane line's triangle text, step by step as the format describes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The triangle text of a plane line, or none when fewer than three ")" stand before its last
// character.
std::optional<std::string> model_triangle(std::string_view line);
