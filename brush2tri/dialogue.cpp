#include "brush2tri_dialogue.hpp"

#include "console.hpp"
#include "strings.hpp"

std::string map_file_name;
std::string raw_file_name;

dialogue_end brush2tri_dialogue() {
    print_text(screen, " Input MAP file: ");
    map_file_name = trim_spaces(upper_case(input_file_answer()));
    if (map_file_name.empty()) return dialogue_end::quit;

    // A name that exists as typed is never extended.
    if (!file_exists(map_file_name) && file_exists(concat(map_file_name, ".MAP")))
        map_file_name = concat(map_file_name, ".MAP");
    if (!file_exists(map_file_name)) {
        print_line(screen, concat(char_text(0xFE), " No input file."));
        return dialogue_end::refused;
    }

    raw_file_name = output_file_name(map_file_name, "RAW");
    // Two names can also reach one file (through a link, or letter case): writing the RAW file
    // would then destroy the MAP file before it is read.
    if (raw_file_name == map_file_name || same_file(map_file_name, raw_file_name)) {
        print_line(screen, concat(char_text(0xFE), " Filenames must differ."));
        return dialogue_end::refused;
    }

    print_text(screen, "Output RAW file: ");
    print_line(screen, raw_file_name);
    return dialogue_end::go_on;
}
