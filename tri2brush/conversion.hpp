// The conversion run of tri2brush: the RAW file read line by line into a MAP file.
#pragma once

#include "runtime_error.hpp"

// Opens input_name on channel 1, refuses an empty file, writes output_name on channel 2 and closes
// both. Refuses, with nothing written, when the MAP file turns out to be the RAW file itself.
// Every failure stops the program through runtime_error. After a complete conversion the
// warnings of what the run met follow on standard error (troubles.hpp).
run_end run_conversion();
