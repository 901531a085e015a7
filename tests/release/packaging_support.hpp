// Running the system's tools (cmake, cpack, dpkg, groff) from the install and package tests.
#pragma once

#include <string>
#include <vector>

struct command_result {
    int exit_status = -1; // the status of a normal exit, or -1
    std::string output;   // standard output
    std::string errors;   // standard error
};

// Runs argv[0], looked up in PATH, with the arguments and extra NAME=value settings in its
// environment; standard input is empty. The outputs are kept in files under scratch_folder.
command_result run_command(const std::vector<std::string>& argv, const std::string& scratch_folder,
                           const std::vector<std::string>& environment = {});
// True when a program of that name is found in PATH.
bool tool_exists(const std::string& name);
// Every regular file and symbolic link below folder, as paths relative to it, sorted.
std::vector<std::string> files_below(const std::string& folder);
// True when the file exists and its owner may run it.
bool is_executable(const std::string& path);
// Copies a file byte for byte.
void copy_file(const std::string& from, const std::string& to);
// Copies the source, without its build folders and the version control's records, so that the
// run script can build there as in a fresh clone, in a build folder of its own.
void copy_source(const std::string& to);

inline const char* build_dir = BUILD_DIR;
inline const char* source_dir = SOURCE_DIR;
inline const char* cmake_program = CMAKE_PROGRAM;
inline const char* cpack_program = CPACK_PROGRAM;
