// Opening a channel on a path as it is on disk (UTF-8), for the files of a conversion, which are
// found before they are opened. Errors stop the program as open_input and open_output do.
#pragma once

#include <string>

// Opens the existing file at path for reading on the channel.
void open_input_path(int channel, const std::string& path);
// Opens the file at path for writing on the channel, creating it or, once it is known not to be
// a file open on a channel already, emptying it; false, with nothing emptied, when it is one.
bool open_output_path(int channel, const std::string& path);
