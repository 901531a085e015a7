// The dialogue that starts brush2tri: the MAP file name and the RAW file name derived from it.
#pragma once

#include "runtime_error.hpp"

// Asks for the MAP file and settles input_name and output_name. Tells where it ended: the
// conversion is to follow, the answer was empty (the program ends silently), or a refusal is
// already shown.
dialogue_end run_dialogue();
