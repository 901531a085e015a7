/*
 * Settles the files first, then the yes/no options, leaving the input path and flags in shared
 * program state; the output name is only printed here.
 */
#include "dialogue.hpp"

#include "console.hpp"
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
    conversion_file input, output;
    dialogue_end end = ask_for_files(" Input RAW file: ", ".RAW", output_letters, input, output);
    // Any other end returns before this function sets the path or asks about either option.
    if (end != dialogue_end::go_on) return end;
    input_path = input.path;

    print_text(screen, "Make even? ");
    if (answered_yes()) make_even = true;
    // Tests the flag, not the answer: a make_even already true skips this question too.
    if (!make_even) {
        print_text(screen, "Keep decimal points? ");
        if (answered_yes()) keep_decimals = true;
    }

    print_text(screen, "Output MAP file: ");
    print_name_line(output.name);
    return dialogue_end::go_on;
}
