// The conversion run of tri2brush: the RAW file read line by line into a MAP file.
#pragma once

#include "conversion_files.hpp"

// Opens the RAW file at input_path on channel 1 and the MAP file beside it on channel 2, converts
// every line and closes both; the warnings of what the run met follow on standard error. Refuses,
// with nothing written, an empty RAW file or a MAP file that turns out to be the RAW file itself.
// Every failure stops the program through runtime_error.
run_end run_conversion();
