// The powers of ten from 10^0 to 10^18, every one below 2^63, for the whole-number arithmetic of
// the planes' corners.
#pragma once

#include <cstdint>

constexpr std::int64_t powers_of_ten[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000};
