// The dialogue that settles the MAP file to read and the RAW file to write.
#pragma once

#include "console.hpp"

#include <string>

// The MAP file: the typed answer upper-cased and trimmed, ".MAP" appended where that finds it.
extern std::string map_file_name;
// The RAW file beside the MAP file: its name up to its extension's ".", then "RAW" (".RAW"
// without an extension).
extern std::string raw_file_name;

// Asks for the MAP file and announces the RAW file. Tells where it ended: the conversion is to
// follow, the answer was empty, or a refusal is already on the screen.
dialogue_end brush2tri_dialogue();
