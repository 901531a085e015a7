/*
 * Passes the chosen MAP path to run_conversion through input_path; the output name is only shown.
 */
#include "dialogue.hpp"

#include "console.hpp"
#include "program_state.hpp"

dialogue_end run_dialogue() {
    conversion_file input, output;
    dialogue_end end = ask_for_files(" Input MAP file: ", ".MAP", output_letters, input, output);
    // Quitting or a refusal leaves input_path unchanged.
    if (end != dialogue_end::go_on) return end;
    input_path = input.path;

    print_text(screen, "Output RAW file: ");
    print_name_line(output.name);
    return dialogue_end::go_on;
}
