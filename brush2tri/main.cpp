// brush2tri: converts a MAP level file into a RAW triangle list.
#include "arguments.hpp"
#include "conversion.hpp"
#include "conversion_files.hpp"
#include "dialogue.hpp"
#include "program_state.hpp"
#include "runtime_error.hpp"
#include "usage.hpp"

// The most questions the dialogue asks: the file name.
constexpr int questions = 1;

int main(int argc, char** argv) {
    take_arguments(argc, argv, "brush2tri", usage_text, questions);
    start_program("brush2tri");
    reset_program_state();
    dialogue_end dialogue = run_dialogue();
    bool refused = dialogue == dialogue_end::refused ||
                   (dialogue == dialogue_end::go_on && run_conversion() == run_end::refused);
    end_program(refused ? refusal_status : 0);
}
