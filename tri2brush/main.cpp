// tri2brush: converts a RAW triangle-list file into a MAP file of brushes.
#include "console.hpp"
#include "conversion.hpp"
#include "dialogue.hpp"

int main() {
    start_program();
    if (run_dialogue()) run_conversion();
    end_program();
}
