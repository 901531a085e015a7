// The conversion run of brush2tri: the MAP file read line by line into a RAW file.
#pragma once

#include "runtime_error.hpp"

// Opens input_name on channel 1, refuses an empty file, writes output_name on channel 2 and closes
// both. Refuses, with nothing written, when the RAW file turns out to be the MAP file itself.
// Every failure stops the program through runtime_error. After a complete conversion the
// warnings of what the run met follow on standard error (troubles.hpp).
run_end run_conversion();
