// The two files of a conversion.
//
// The input of a name as given: the name is first asked for exactly as given, spaces at its
// ends included; then trimmed: as typed, in capitals and in small letters, which reads no
// folder; then whatever its case, as file_exists finds it; each as typed, then with the
// extension in the case of the name. A name ending in "/" names a folder and is refused. Every
// refusal shows its line on the screen and names the file and the reason on standard error.
//
// The output: named as the input with the letters for its extension, on disk as
// output_path_beside spells it. It is opened only once the input is open and not empty, its
// path made anew, so that a file of its name in another case made since the dialogue is the one
// rewritten; and it is emptied only once it is known not to be a file open already: the input
// reached through a link made since the dialogue, or through another layer of an overlay.
#include "conversion_files.hpp"

#include "channels.hpp"
#include "channels_internal.hpp"
#include "console.hpp"
#include "cp437.hpp"
#include "file_identity.hpp"
#include "file_names.hpp"
#include "name_lookup.hpp"
#include "runtime_error.hpp"
#include "strings.hpp"

namespace {

enum class refusal { no_input_file, same_file, empty_file };

// Shows the refusal's screen line, then names the file (code page 437) and the reason on
// standard error, so that a script that hides the screen still hears why nothing was converted.
void refuse(refusal why, std::string_view file) {
    switch (why) {
    case refusal::no_input_file:
        print_line(screen, "\xFE No input file.");
        print_cause_line(std::string(file) + ": no such file");
        break;
    case refusal::same_file:
        print_line(screen, "\xFE Filenames must differ.");
        print_cause_line(std::string(file) + ": the input and the output are one file");
        break;
    case refusal::empty_file:
        print_line(screen, "\xFE This file is empty!");
        print_cause_line(std::string(file) + ": the file is empty");
        break;
    }
}

conversion_file found(std::string_view name, std::string path) {
    return {false, upper_case(name), std::move(path)};
}

} // namespace

conversion_file find_input_file(std::string_view given, std::string_view extension) {
    std::string typed = trim_spaces(given);
    // A name that ends in "/" names a folder, never a file in it (nor its hidden ".RAW").
    if (!typed.empty() && typed.back() != '/') {
        // The extension is added in the case of the name typed: "room" looks for "room.raw" first.
        const std::string names[] = {typed, typed + in_the_case_of(extension, typed)};
        // The answer as given, spaces at its ends too, names the file spelled so, if there is
        // one: "room " is "room .raw" where that is there, whatever "room.raw" may be.
        if (given != typed && !has_wildcard(given)) {
            for (const std::string& name :
                 {std::string(given), std::string(given) + in_the_case_of(extension, typed)}) {
                if (names_ordinary_file(name)) return found(name, cp437_name_utf8(name));
            }
        }
        for (const std::string& name : names) {
            if (has_wildcard(name)) continue;
            for (const std::string& spelling : {name, upper_case(name), lower_case(name)}) {
                if (names_ordinary_file(spelling)) return found(name, cp437_name_utf8(spelling));
            }
        }
        for (const std::string& name : names) {
            if (!file_exists(name)) continue;
            // A name that matches only through a wildcard is kept as given: opening it fails, as
            // opening never expands wildcards.
            return found(name, has_wildcard(name) ? cp437_name_utf8(name)
                                                  : resolve_name(name, entry_kind::file).path);
        }
    }
    refuse(refusal::no_input_file, typed);
    return {true, upper_case(typed), std::string()};
}

conversion_file choose_output_file(const conversion_file& input, std::string_view letters) {
    conversion_file output{false, output_file_name(input.name, letters),
                           output_path_beside(input.path, letters)};
    if (output.name == input.name || output.path == input.path ||
        one_file(input.path, output.path)) {
        refuse(refusal::same_file, utf8_to_cp437(input.path));
        output.refused = true;
    }
    return output;
}

dialogue_end ask_for_files(std::string_view prompt, std::string_view extension,
                           std::string_view letters, conversion_file& input,
                           conversion_file& output) {
    print_text(screen, prompt);
    // The file is looked for as the user gave the name, spaces at its ends too; the screen shows
    // it in capitals. The extension is added only when the name as typed finds no file and the
    // longer one does.
    std::string given = input_file_answer();
    if (trim_spaces(given).empty()) return dialogue_end::quit;
    input = find_input_file(given, extension);
    if (input.refused) return dialogue_end::refused;
    output = choose_output_file(input, letters);
    return output.refused ? dialogue_end::refused : dialogue_end::go_on;
}

bool open_conversion_files(int input_channel, const std::string& input_path, int output_channel,
                           std::string_view letters) {
    open_input_path(input_channel, input_path);
    if (file_length(input_channel) == 0) {
        refuse(refusal::empty_file, utf8_to_cp437(input_path));
        close_all();
        return false;
    }
    if (!open_output_path(output_channel, output_path_beside(input_path, letters))) {
        refuse(refusal::same_file, utf8_to_cp437(input_path));
        close_all();
        return false;
    }
    return true;
}
