/*
 * Starts external programs for the tests and examines or copies the files they work on. A command
 * runs in a forked child whose output goes to two files in a scratch folder, which the parent
 * reads back and deletes once the child has ended. The remaining helpers query or copy the file
 * system directly and share no state.
 */
#include "packaging_support.hpp"

#include "test_files.hpp"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

command_result run_command(const std::vector<std::string>& argv, const std::string& scratch_folder,
                           const std::vector<std::string>& environment) {
    command_result result;
    // The names are fixed, so commands running at the same time need different scratch folders.
    std::string out_path = scratch_folder + "/command.out";
    std::string err_path = scratch_folder + "/command.err";
    pid_t child = fork();
    if (child == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and buffered output inherited from the parent.
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // putenv stores the pointer itself, so the strings must live until execvp. A PATH set here
        // also steers the lookup of argv[0].
        for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails, so a missing program gives status 127.
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return result;
    // A child killed by a signal leaves exit_status at -1, but its output is still read.
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    result.output = read_file(out_path);
    result.errors = read_file(err_path);
    std::filesystem::remove(out_path);
    std::filesystem::remove(err_path);
    return result;
}

bool tool_exists(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // With <=, a trailing colon counts: "/bin:" has size 5, so start = 5 gives one last, empty
    // entry.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (folder.empty()) folder.push_back('.'); // an empty entry is the current folder
        if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> files_below(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() || entry.is_symlink())
            found.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    // Directory iteration has no specified order.
    std::sort(found.begin(), found.end());
    return found;
}

bool is_executable(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

void copy_file(const std::string& from, const std::string& to) {
    write_file(to, read_file(from));
}

void copy_source(const std::string& to) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(source_dir)) {
        std::string name = entry.path().filename().string();
        // Only top-level names are tested; deeper entries are copied whatever their names.
        if (name.rfind("build", 0) == 0 || name[0] == '.') continue;
        std::filesystem::copy(entry.path(), to + "/" + name,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::copy_symlinks);
    }
}
