#include "console.hpp"

#include <cstdlib>

// Placeholder: the console is being written.
void print_text(print_target, std::string_view) {}
void print_line(print_target, std::string_view) {}
void print_char(print_target, int) {}
answer_split split_answer(std::string_view line) { return {std::string(line), std::string()}; }
std::string input_answer() { return std::string(); }
std::string edit_line(int) { return std::string(); }
void start_program() {}
void end_program() { std::exit(0); }
void runtime_error(int number) { std::exit(number & 0xFF); }
