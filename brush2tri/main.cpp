// brush2tri: converts a MAP level file into a RAW triangle list.
#include "console.hpp"
#include "conversion.hpp"
#include "dialogue.hpp"

int main() {
    start_program();
    if (brush2tri::run_dialogue()) brush2tri::run_conversion();
    end_program();
}
