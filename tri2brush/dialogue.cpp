#include "dialogue.hpp"

#include "console.hpp"
#include "program_state.hpp"
#include "strings.hpp"

namespace {

// The next answer upper-cased and trimmed, reduced to its first character: "Y" means yes.
bool answered_yes() {
    current_line = left_text(trim_spaces(upper_case(input_answer())), 1);
    return current_line == "Y";
}

} // namespace

dialogue_end run_dialogue() {
    print_text(screen, " Input RAW file: ");
    input_name = trim_spaces(upper_case(input_file_answer()));
    if (input_name.empty()) return dialogue_end::quit;

    // ".RAW" is added only when the name as typed finds no file and the longer one does.
    if (!file_exists(input_name) && file_exists(concat(input_name, ".RAW")))
        input_name = concat(input_name, ".RAW");
    if (!file_exists(input_name)) {
        print_line(screen, "\xFE No input file.");
        return dialogue_end::refused;
    }

    output_name = output_file_name(input_name, "MAP");
    // Two names may also reach one file through a link; converting would destroy the input.
    if (input_name == output_name || same_file(input_name, output_name)) {
        print_line(screen, "\xFE Filenames must differ.");
        return dialogue_end::refused;
    }

    print_text(screen, "Make even? ");
    if (answered_yes()) make_even = true;
    if (!make_even) {
        print_text(screen, "Keep decimal points? ");
        if (answered_yes()) keep_decimals = true;
    }

    print_text(screen, "Output MAP file: ");
    print_line(screen, output_name);
    return dialogue_end::go_on;
}
