// The dialogue that settles the MAP file to read and the RAW file to write.
#pragma once

#include <string>

// The MAP file: the typed answer upper-cased and trimmed, ".MAP" appended where that finds it.
extern std::string map_file_name;
// The RAW file: the MAP file name up to its first ".", then "RAW" (".RAW" without a ".").
extern std::string raw_file_name;

// Asks for the MAP file and announces the RAW file. False when the answer was empty or refused
// (the refusal message is already on the screen); the program then has nothing more to do.
bool brush2tri_dialogue();
