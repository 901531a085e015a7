// The dialogue that starts tri2brush: the RAW file, the MAP file beside it, and the two
// coordinate options.
#pragma once

#include "conversion_files.hpp"

// Asks its questions and settles input_path, make_even and keep_decimals (program_state.hpp).
// Tells where it ended: go_on, quit (an empty answer: the program ends silently), or refused
// with the refusal shown.
dialogue_end run_dialogue();
