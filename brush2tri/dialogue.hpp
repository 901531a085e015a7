// The dialogue that settles the MAP file to read and the RAW file to write.
#pragma once

#include <string>

namespace brush2tri {

// The MAP file: the typed answer upper-cased and trimmed, ".MAP" appended where that finds it.
extern std::string input_name;
// The RAW file: the input name up to its first ".", then "RAW" (or ".RAW" without a ".").
extern std::string output_name;

// Asks for the MAP file and announces the RAW file. False when the answer was empty or refused
// (the refusal message is already on the screen); the program then has nothing more to do.
bool run_dialogue();

} // namespace brush2tri
