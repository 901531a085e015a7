// Running a built program as a user would from a script: in a folder, with its answers on
// standard input, collecting the screen text, the error text and the exit status.
#pragma once

#include <string>
#include <vector>

struct run_options {
    std::string folder;                      // the current folder of the program
    std::string input;                       // everything standard input holds
    int timeout_seconds = 120;               // the program is killed after this long
    long file_size_limit = -1;               // RLIMIT_FSIZE in bytes, or -1 for none
    std::vector<std::string> arguments = {}; // the command line after the program's name
};

struct run_result {
    int exit_status = -1; // the status of a normal exit, or -1
    int signal = 0;       // the signal that ended the program, or 0
    bool timed_out = false;
    std::string screen; // standard output
    std::string errors; // standard error
};

// Runs program with the arguments of options and waits for its end.
run_result run_program(const std::string& program, const run_options& options);

inline const char* tri2brush_program = TRI2BRUSH_PATH;
inline const char* brush2tri_program = BRUSH2TRI_PATH;
inline const char* fixture_dir = FIXTURE_DIR;
inline const char* corpus_dir = CORPUS_DIR;
inline const char* examples_dir = EXAMPLES_DIR;
