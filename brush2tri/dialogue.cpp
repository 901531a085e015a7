#include "dialogue.hpp"

#include "console.hpp"
#include "conversion_files.hpp"
#include "program_state.hpp"
#include "strings.hpp"

dialogue_end run_dialogue() {
    print_text(screen, " Input MAP file: ");
    // The file is looked for as the user gave the name, spaces at its ends too; the screen shows
    // it in capitals.
    std::string given = input_file_answer();
    if (trim_spaces(given).empty()) return dialogue_end::quit;

    // A name that exists as typed is never extended.
    conversion_file input = find_input_file(given, ".MAP");
    if (input.refused) return dialogue_end::refused;
    conversion_file output = choose_output_file(input, output_letters);
    if (output.refused) return dialogue_end::refused;
    input_name = input.name;
    input_path = input.path;
    output_name = output.name;

    print_text(screen, "Output RAW file: ");
    print_name_line(output_name);
    return dialogue_end::go_on;
}
