// The two channels of a conversion.
#pragma once

// The MAP file is read on channel 1.
constexpr int map_channel = 1;
// The RAW file is written on channel 2.
constexpr int raw_channel = 2;
