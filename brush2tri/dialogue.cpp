#include "dialogue.hpp"

#include "console.hpp"
#include "strings.hpp"

#include <cstdint>

namespace brush2tri {

std::string input_name;
std::string output_name;

bool run_dialogue() {
    print_text(screen, " Input MAP file: ");
    input_name = trim_spaces(upper_case(input_answer()));
    if (input_name.empty()) return false;

    // A name that exists as typed is never extended.
    if (!file_exists(input_name) && file_exists(concat(input_name, ".MAP")))
        input_name = concat(input_name, ".MAP");
    if (!file_exists(input_name)) {
        print_line(screen, concat(char_text(0xFE), " No input file."));
        return false;
    }

    // The first "." of the whole name counts, also one in a folder's name.
    int dot = find_text(input_name, ".");
    if (dot > 0)
        output_name = concat(left_text(input_name, static_cast<std::uint16_t>(dot)), "RAW");
    else
        output_name = concat(input_name, ".RAW");

    // Two names can also reach one file (through a link, or letter case): writing the RAW file
    // would then destroy the MAP file before it is read.
    if (output_name == input_name || same_file(input_name, output_name)) {
        print_line(screen, concat(char_text(0xFE), " Filenames must differ."));
        return false;
    }

    print_text(screen, "Output RAW file: ");
    print_line(screen, output_name);
    return true;
}

} // namespace brush2tri
