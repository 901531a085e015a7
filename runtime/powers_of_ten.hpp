// The powers of ten that 64 bits hold, for the decimal arithmetic of the number text and of the
// programs' coordinates.
#pragma once

#include <cstdint>

// 10^0 to 10^19, every power of ten below 2^64.
// clang-format off
inline constexpr std::uint64_t powers_of_ten[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
    1000000000000000, 10000000000000000, 100000000000000000, 1000000000000000000,
    10000000000000000000u};
// clang-format on
