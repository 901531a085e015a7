#include "dialogue.hpp"

#include "console.hpp"
#include "conversion_files.hpp"
#include "program_state.hpp"
#include "strings.hpp"

namespace {

// The next answer upper-cased and trimmed, reduced to its first character: "Y" means yes.
bool answered_yes() {
    std::string current_line = left_text(trim_spaces(upper_case(input_answer())), 1);
    return current_line == "Y";
}

} // namespace

dialogue_end run_dialogue() {
    print_text(screen, " Input RAW file: ");
    // The file is looked for as the user gave the name, spaces at its ends too; the screen shows
    // it in capitals.
    std::string given = input_file_answer();
    if (trim_spaces(given).empty()) return dialogue_end::quit;

    // ".RAW" is added only when the name as typed finds no file and the longer one does.
    conversion_file input = find_input_file(given, ".RAW");
    if (input.refused) return dialogue_end::refused;
    conversion_file output = choose_output_file(input, output_letters);
    if (output.refused) return dialogue_end::refused;
    input_name = input.name;
    input_path = input.path;
    output_name = output.name;

    print_text(screen, "Make even? ");
    if (answered_yes()) make_even = true;
    if (!make_even) {
        print_text(screen, "Keep decimal points? ");
        if (answered_yes()) keep_decimals = true;
    }

    print_text(screen, "Output MAP file: ");
    print_name_line(output_name);
    return dialogue_end::go_on;
}
