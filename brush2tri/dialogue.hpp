// The dialogue that starts brush2tri: the MAP file, and the RAW file beside it.
#pragma once

#include "conversion_files.hpp"

// Asks for the MAP file and settles input_path (program_state.hpp). Tells where it ended: go_on,
// quit (an empty answer: the program ends silently), or refused with the refusal shown.
dialogue_end run_dialogue();
