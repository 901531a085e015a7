#include "dialogue.hpp"

#include "console.hpp"
#include "conversion_files.hpp"
#include "program_state.hpp"
#include "strings.hpp"

dialogue_end run_dialogue() {
    print_text(screen, " Input MAP file: ");
    // The file is looked for as the user spelled the name; the screen shows it in capitals.
    std::string typed = trim_spaces(input_file_answer());
    if (typed.empty()) return dialogue_end::quit;

    // A name that exists as typed is never extended.
    conversion_file input = find_input_file(typed, ".MAP");
    if (input.refused) return dialogue_end::refused;
    conversion_file output = choose_output_file(input, output_letters);
    if (output.refused) return dialogue_end::refused;
    input_name = input.name;
    input_path = input.path;
    output_name = output.name;

    print_text(screen, "Output RAW file: ");
    print_line(screen, output_name);
    return dialogue_end::go_on;
}
