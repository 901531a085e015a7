// The powers of ten from 10^0 to 10^18, every one below 2^63, for the whole-number arithmetic of
// the planes' coordinates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::array<std::int64_t, 19> powers_of_ten = [] {
    std::array<std::int64_t, 19> powers{};
    powers[0] = 1;
    for (std::size_t n = 1; n < powers.size(); ++n) powers[n] = powers[n - 1] * 10;
    return powers;
}();
