// The conversion run of brush2tri: the MAP file read line by line into a RAW file.
#pragma once

#include "conversion_files.hpp"

// Opens the MAP file at input_path on channel 1 and the RAW file beside it on channel 2, converts
// every line and closes both; the warnings of what the run met follow on standard error. Refuses,
// with nothing written, an empty MAP file or a RAW file that turns out to be the MAP file itself.
// Every failure stops the program through runtime_error.
run_end run_conversion();
