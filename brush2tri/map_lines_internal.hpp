// A step of the MAP line interpretation, for its tests.
#pragma once

#include <string>
#include <string_view>

// The name a brush-name comment line gives: the text strictly between its first and its last
// single quote; empty when the line holds fewer than two.
std::string name_in_comment(std::string_view line);
