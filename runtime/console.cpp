#include "console.hpp"

#include "channels.hpp"

#include <cstdlib>
#include <unistd.h>

// Placeholder: the console is being written.
void print_text(print_target, std::string_view) {}
void print_line(print_target, std::string_view) {}
void print_char(print_target, int) {}
answer_split split_answer(std::string_view line) { return {std::string(line), std::string()}; }
std::string input_answer() { return std::string(); }
std::string edit_line(int) { return std::string(); }
void start_program() {}
void end_program() { std::exit(0); }
void runtime_error(int number) {
    char message[] = "VORTALINE Runtime Error 0000";
    int magnitude = number < 0 ? -number : number;
    message[24] = number < 0 ? '-' : ' ';
    message[25] = static_cast<char>('0' + magnitude / 100 % 10);
    message[26] = static_cast<char>('0' + magnitude / 10 % 10);
    message[27] = static_cast<char>('0' + magnitude % 10);
    if (write(2, message, sizeof message - 1) < 0) {
        // nowhere left to report it
    }
    close_all();
    std::_Exit(number & 0xFF);
}
