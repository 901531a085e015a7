// tri2brush: converts a RAW triangle-list file into a MAP file of brushes.
#include "arguments.hpp"
#include "conversion.hpp"
#include "conversion_files.hpp"
#include "dialogue.hpp"
#include "program_state.hpp"
#include "runtime_error.hpp"
#include "usage.hpp"

// The most questions the dialogue asks: the file name, "Make even?" and "Keep decimal points?".
constexpr int questions = 3;

int main(int argc, char** argv) {
    take_arguments(argc, argv, "tri2brush", usage_text, questions);
    start_program("tri2brush");
    reset_program_state();
    dialogue_end dialogue = run_dialogue();
    bool refused = dialogue == dialogue_end::refused ||
                   (dialogue == dialogue_end::go_on && run_conversion() == run_end::refused);
    end_program(refused ? refusal_status : 0);
}
