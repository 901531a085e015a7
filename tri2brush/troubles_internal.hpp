// The words of the warnings, for their tests.
#pragma once

#include "troubles.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// The warning for a kind met count times, the first in the brush of that name when the kind is
// a brush's: the words after "ROOM.RAW:12: warning: ".
std::string warning_text(trouble kind, std::int64_t count, std::string_view brush_name = {});
