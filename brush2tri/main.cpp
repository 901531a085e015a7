// brush2tri: converts a MAP level file into a RAW triangle list.
#include "brush2tri_conversion.hpp"
#include "brush2tri_dialogue.hpp"
#include "console.hpp"

int main() {
    start_program();
    if (brush2tri_dialogue()) brush2tri_conversion();
    end_program();
}
