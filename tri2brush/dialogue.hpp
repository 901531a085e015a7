// The dialogue that starts tri2brush: the RAW file name, the MAP file name derived from it, and
// the two coordinate options.
#pragma once

// Asks its questions and settles input_name, output_name, make_even and keep_decimals. Returns
// false when the program is to end here: an empty answer (silently), or a refusal already shown.
bool run_dialogue();
