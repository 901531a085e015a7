// brush2tri: converts a MAP level file into a RAW triangle list.
#include "arguments.hpp"
#include "brush2tri_conversion.hpp"
#include "brush2tri_dialogue.hpp"
#include "console.hpp"
#include "usage.hpp"

int main(int argc, char** argv) {
    take_arguments(argc, argv, "brush2tri", brush2tri_usage);
    start_program();
    if (brush2tri_dialogue()) brush2tri_conversion();
    end_program();
}
