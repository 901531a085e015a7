// Running a built program as a user would from a script: in a folder, with its answers on
// standard input, collecting the screen text, the error text and the exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct run_options {
    std::string folder;                        // the current folder of the program
    std::string input;                         // everything standard input holds
    int timeout_seconds = 120;                 // the program is killed after this long
    long file_size_limit = -1;                 // RLIMIT_FSIZE in bytes, or -1 for none
    std::vector<std::string> arguments = {};   // the command line after the program's name
    std::vector<std::string> environment = {}; // "NAME=value" settings added for the program
    int user = -1; // run as this user and group id (the test runs as root), or -1: as the test
};

struct run_result {
    int exit_status = -1; // the status of a normal exit, or -1
    int signal = 0;       // the signal that ended the program, or 0
    bool timed_out = false;
    std::string screen; // standard output
    std::string errors; // standard error
};

// Runs program with the arguments of options and waits for its end. It starts as from a shell:
// no descriptor above 2 is open, so its first file is opened as descriptor 3.
run_result run_program(const std::string& program, const run_options& options);
// Puts the settings into the environment and takes the user's identity, in a child about to
// start a program; false when that fails.
bool prepare_child(const run_options& options);
// Closes every descriptor above 2, in a child about to start a program.
void close_other_descriptors();

// The preload library that makes the write or read calls of a program fail (tests/support/
// fault_io.cpp says how), and the environment that puts it under a program of the test build.
inline const char* fault_io_library = FAULT_IO_PATH;
std::vector<std::string> fault_environment(const std::vector<std::string>& settings);

// What `sh -c command` wrote on its standard output, and its wait status; started is false
// when no shell could be started.
struct shell_result {
    bool started;
    std::string output;
    int status;
};
shell_result shell_output(const std::string& command);

// What an error stop writes to standard error: the message with the number's sign and three
// digits, a line break, the cause line (the program's name, what failed and why), a line break.
std::string error_stop(int number, std::string_view cause_line);

// True in the ThreadSanitizer build, whose runtime writes a file of its own as a program starts:
// a file size limit of 0 ends the program before its first statement.
#ifdef __SANITIZE_THREAD__
inline constexpr bool thread_sanitizer_build = true;
#else
inline constexpr bool thread_sanitizer_build = false;
#endif

inline const char* tri2brush_program = TRI2BRUSH_PATH;
// The program of that name in the folders of PATH, the first found; "" when there is none.
std::string program_on_path(const std::string& name);

// tri2brush without the sanitizers, for valgrind.
inline const char* tri2brush_plain_program = TRI2BRUSH_PLAIN_PATH;
inline const char* brush2tri_program = BRUSH2TRI_PATH;
inline const char* fixture_dir = FIXTURE_DIR;
inline const char* corpus_dir = CORPUS_DIR;
inline const char* examples_dir = EXAMPLES_DIR;
