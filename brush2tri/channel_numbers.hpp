// The two channels of a conversion.
#pragma once

namespace brush2tri {

// The MAP file is read on channel 1.
inline constexpr int map_channel = 1;
// The RAW file is written on channel 2.
inline constexpr int raw_channel = 2;

} // namespace brush2tri
