// tri2brush: converts a RAW triangle-list file into a MAP file of brushes.
#include "arguments.hpp"
#include "console.hpp"
#include "conversion.hpp"
#include "dialogue.hpp"
#include "usage.hpp"

int main(int argc, char** argv) {
    take_arguments(argc, argv, "tri2brush", tri2brush_usage);
    start_program();
    if (run_dialogue()) run_conversion();
    end_program();
}
