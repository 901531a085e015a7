// The dialogue that starts tri2brush: the RAW file name, the MAP file name derived from it, and
// the two coordinate options.
#pragma once

#include "runtime_error.hpp"

// Asks its questions and settles input_name, output_name, make_even and keep_decimals. Tells
// where it ended: the conversion is to follow, the answer was empty (the program ends silently),
// or a refusal is already shown.
dialogue_end run_dialogue();
