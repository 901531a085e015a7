// The conversion run of tri2brush: the RAW file read line by line into a MAP file.
#pragma once

// Opens input_name on channel 1, refuses an empty file, writes output_name on channel 2 and closes
// both. Every failure stops the program through runtime_error.
void run_conversion();
