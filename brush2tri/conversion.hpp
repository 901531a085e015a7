// The conversion run: the MAP file read line by line into the RAW file.
#pragma once

namespace brush2tri {

// Opens both files, refuses an empty MAP file, converts every line and closes all channels.
void run_conversion();

} // namespace brush2tri
