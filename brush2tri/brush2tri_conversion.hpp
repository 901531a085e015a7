// The conversion run: the MAP file read line by line into the RAW file.
#pragma once

#include "console.hpp"

// Opens both files, refuses an empty MAP file and a RAW file that turns out to be the MAP file
// itself, converts every line and closes all channels.
run_end brush2tri_conversion();
