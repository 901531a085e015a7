// The conversion run: the MAP file read line by line into the RAW file.
#pragma once

// Opens both files, refuses an empty MAP file, converts every line and closes all channels.
void brush2tri_conversion();
