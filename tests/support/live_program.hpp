// A program running with its standard input, output and error on pipes that the test holds, so
// that the test can act between two answers or while the program converts.
#pragma once

#include "program_run.hpp"

#include <string>
#include <string_view>
#include <sys/types.h>

struct live_program {
    pid_t pid = -1;
    int answers = -1;
    int screen_fd = -1;
    int errors_fd = -1;
    std::string screen;
    std::string errors;
    int exit_status = -1;
    int signal = 0;
};

// Starts program in folder as from a shell (signals at their defaults, no descriptor above 2),
// with the environment settings and user of options.
live_program start_live(const char* program, const std::string& folder,
                        const run_options& options = {});
// Takes what the program wrote so far, waiting at most wait_ms for something new.
void collect(live_program& p, int wait_ms);
// Waits until the screen holds text; false when it does not come within the time.
bool wait_for_screen(live_program& p, std::string_view text, double seconds = 60);
// Writes the text to the program's standard input.
void answer(live_program& p, std::string_view text);
// Closes standard input, takes the rest of the output and waits for the end; a program still
// running after the time is killed, which fails the test.
void finish(live_program& p, double seconds = 120);
