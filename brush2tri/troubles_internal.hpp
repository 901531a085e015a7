// The words of the warnings, for their tests.
#pragma once

#include "troubles.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// The warning for a kind met count times: the words after "LEVEL.MAP:12: warning: ".
std::string warning_text(trouble kind, std::int64_t count);
