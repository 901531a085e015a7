#include "dialogue.hpp"

#include "console.hpp"
#include "program_state.hpp"
#include "strings.hpp"

dialogue_end run_dialogue() {
    print_text(screen, " Input MAP file: ");
    input_name = trim_spaces(upper_case(input_file_answer()));
    if (input_name.empty()) return dialogue_end::quit;

    // A name that exists as typed is never extended.
    if (!file_exists(input_name) && file_exists(concat(input_name, ".MAP")))
        input_name = concat(input_name, ".MAP");
    if (!file_exists(input_name)) {
        print_line(screen, "\xFE No input file.");
        return dialogue_end::refused;
    }

    output_name = output_file_name(input_name, "RAW");
    // Two names can also reach one file (through a link, or letter case): writing the RAW file
    // would then destroy the MAP file before it is read.
    if (output_name == input_name || same_file(input_name, output_name)) {
        print_line(screen, "\xFE Filenames must differ.");
        return dialogue_end::refused;
    }

    print_text(screen, "Output RAW file: ");
    print_line(screen, output_name);
    return dialogue_end::go_on;
}
