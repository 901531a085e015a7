// The output that would be the input itself: through a link to the open descriptor
// (/proc/self/fd/N, /dev/fd/N) that points nowhere while the dialogue looks, through hard and
// symbolic links and a bind mount made while a question waits, and through the same links made
// before the start, which the dialogue already sees. Each run refuses with "Filenames must
// differ." and exit status 1, and leaves the input byte for byte as it was.
#include "live_program.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string differ = "\xE2\x96\xA0 Filenames must differ.\r\n";

// How the output name comes to reach the input.
enum class reach { proc_fd, dev_fd, hard_link, symbolic_link, bind_mount };

// When that is made: before the program starts, or while "Make even? " waits for its answer.
enum class made { before, while_waiting };

struct same_file_row {
    const char* what;
    reach how;
    made when;
    const char* output_entry; // the name made on disk that reaches the input
    std::string screen_end;   // what the screen ends with
};

// One program's way through its dialogue.
struct program_case {
    const char* program;
    const char* name;        // the program's name in its messages
    const char* input_entry; // the input file on disk
    const char* first_answer;
    const char* later_answers;
};

// The program's input is the first file it opens; started as from a shell it holds no
// descriptor above 2, so the input is descriptor 3.
constexpr const char* input_descriptor = "3";

// Undoes a bind mount when the row is done, before its folder is removed.
struct mounted {
    std::string target;
    bool done = false;
    ~mounted() {
        if (done) umount2(target.c_str(), MNT_DETACH);
    }
};

// Makes the entry reach the input; false when the machine does not allow it (a bind mount
// without the right to mount).
bool make_reach(reach how, const std::string& input, const std::string& entry, mounted& mount) {
    switch (how) {
    case reach::proc_fd:
        fs::create_symlink(std::string("/proc/self/fd/") + input_descriptor, entry);
        return true;
    case reach::dev_fd:
        fs::create_symlink(std::string("/dev/fd/") + input_descriptor, entry);
        return true;
    case reach::hard_link: fs::create_hard_link(input, entry); return true;
    case reach::symbolic_link: fs::create_symlink(fs::path(input).filename(), entry); return true;
    case reach::bind_mount:
        write_file(entry, "");
        mount.target = entry;
        mount.done = ::mount(input.c_str(), entry.c_str(), nullptr, MS_BIND, nullptr) == 0;
        return mount.done;
    }
    return false;
}

// Every entry of the folder with what it holds: a file's bytes, a link's target.
std::map<std::string, std::string> listing(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        entries[name] = entry.is_symlink() ? "link to " + fs::read_symlink(entry.path()).string()
                                           : read_file(entry.path().string());
    }
    return entries;
}

void check_rows(const program_case& p, const std::vector<same_file_row>& rows) {
    const std::string input_bytes =
        "Floor\r\n1 2 3 4 5 6 7 8 9\r\n{\r\n( 1 2 3 ) ( 4 5 6 ) x\r\n}\r\n";
    for (const same_file_row& row : rows) {
        SCOPED_TRACE(std::string(p.program) + ", " + row.what);
        temp_dir dir;
        std::string input = dir.file(p.input_entry), entry = dir.file(row.output_entry);
        write_file(input, input_bytes);
        mounted mount;
        if (row.when == made::before && !make_reach(row.how, input, entry, mount)) {
            GTEST_SKIP() << "this machine allows no bind mount";
        }
        live_program run = start_live(p.program, dir.path);
        answer(run, p.first_answer);
        if (row.when == made::while_waiting) {
            ASSERT_TRUE(wait_for_screen(run, "Make even? ")) << run.screen;
            if (!make_reach(row.how, input, entry, mount)) {
                finish(run);
                GTEST_SKIP() << "this machine allows no bind mount";
            }
        }
        std::map<std::string, std::string> before = listing(dir.path);
        answer(run, p.later_answers);
        finish(run, 60);
        EXPECT_EQ(run.exit_status, 1) << run.errors;
        EXPECT_EQ(run.errors, std::string(p.name) + ": " + p.input_entry +
                                  ": the input and the output are one file\n");
        EXPECT_TRUE(run.screen.ends_with(row.screen_end)) << visible_bytes(run.screen);
        // Nothing emptied, written or made: the input holds its bytes, the folder what it held.
        EXPECT_EQ(read_file(input), input_bytes);
        EXPECT_EQ(listing(dir.path), before);
    }
}

const std::string tri2brush_conversion = "Output MAP file: ROOM.MAP\r\n" + differ;
const std::string tri2brush_dialogue = " Input RAW file: room\r\n" + differ;

TEST(same_file, tri2brush_refuses_an_output_that_is_its_input) {
    const program_case tri2brush{tri2brush_program, "tri2brush", "room.raw", "room\n", "n\nn\n"};
    check_rows(
        tri2brush,
        {
            // The link points at the input only once the input is open.
            // clang-format off
            {"a link to /proc/self/fd/3", reach::proc_fd, made::before, "room.map", tri2brush_conversion},
            {"a link to /dev/fd/3", reach::dev_fd, made::before, "ROOM.MAP", tri2brush_conversion},
            // Made after the dialogue compared the names.
            {"a hard link made while a question waits", reach::hard_link, made::while_waiting, "room.map", tri2brush_conversion},
            {"a symbolic link made while a question waits", reach::symbolic_link, made::while_waiting, "room.map", tri2brush_conversion},
            {"a symbolic link in another case made while a question waits", reach::symbolic_link, made::while_waiting, "Room.Map", tri2brush_conversion},
            {"a link to /proc/self/fd/3 made while a question waits", reach::proc_fd, made::while_waiting, "room.map", tri2brush_conversion},
            // Made before the start: the dialogue sees one file by two names.
            {"a hard link", reach::hard_link, made::before, "room.map", tri2brush_dialogue},
            {"a symbolic link", reach::symbolic_link, made::before, "ROOM.MAP", tri2brush_dialogue},
            {"a bind mount made while a question waits", reach::bind_mount, made::while_waiting, "room.map", tri2brush_conversion},
            // clang-format on
        });
}

TEST(same_file, brush2tri_refuses_an_output_that_is_its_input) {
    const program_case brush2tri{brush2tri_program, "brush2tri", "level.map", "level\n", ""};
    const std::string conversion = "Output RAW file: LEVEL.RAW\r\n" + differ;
    const std::string dialogue = " Input MAP file: level\r\n" + differ;
    check_rows(
        brush2tri,
        {
            {"a link to /proc/self/fd/3", reach::proc_fd, made::before, "level.raw", conversion},
            {"a link to /dev/fd/3", reach::dev_fd, made::before, "LEVEL.RAW", conversion},
            {"a hard link", reach::hard_link, made::before, "level.raw", dialogue},
            {"a symbolic link", reach::symbolic_link, made::before, "Level.raw", dialogue},
            {"a bind mount", reach::bind_mount, made::before, "level.raw", dialogue},
        });
}

// A link to a descriptor that is not open when the output is made names no file: an error
// stop, the input as it was. It shows that the links above reach the input's own descriptor.
TEST(same_file, a_link_to_a_descriptor_not_open_cannot_be_created) {
    temp_dir dir;
    const std::string input_bytes = "Floor\r\n";
    write_file(dir.file("room.raw"), input_bytes);
    fs::create_symlink("/proc/self/fd/4", dir.file("room.map"));
    run_result run = run_program(tri2brush_program, {dir.path, "room\nn\nn\n"});
    EXPECT_EQ(run.exit_status, 232);
    EXPECT_EQ(run.errors,
              error_stop(-24, "tri2brush: cannot create room.map: No such file or directory"));
    EXPECT_EQ(read_file(dir.file("room.raw")), input_bytes);
}

// Inside an overlay, a file of the lower layer has one device and inode seen through the
// overlay and others through the lower layer's own path: an output that is a link to the lower
// layer's copy of the input reaches the input's bytes all the same, and is refused.
TEST(same_file, an_output_in_the_lower_layer_of_an_overlay_is_refused) {
    temp_dir dir;
    for (const char* folder : {"lower", "upper", "work", "merged"})
        fs::create_directory(dir.file(folder));
    const std::string input_bytes = "Floor\r\n1 2 3 4 5 6 7 8 9\r\n";
    write_file(dir.file("lower/room.raw"), input_bytes);
    fs::create_symlink(dir.file("lower/room.raw"), dir.file("lower/room.map"));
    // The mount lives in a mount namespace of the run's own; 77 when the machine allows none.
    std::string script = "mount -t overlay overlay -o lowerdir=" + dir.file("lower") +
                         ",upperdir=" + dir.file("upper") + ",workdir=" + dir.file("work") + " " +
                         dir.file("merged") + " 2>/dev/null || exit 77; cd " + dir.file("merged") +
                         " && exec " + tri2brush_program + " room n n";
    run_options options{dir.path, ""};
    options.arguments = {"-m", "/bin/sh", "-c", script};
    run_result run = run_program("/usr/bin/unshare", options);
    if (run.exit_status == 77 || (run.exit_status == 1 && run.errors.find("unshare") == 0))
        GTEST_SKIP() << "this machine allows no overlay in a mount namespace: " << run.errors;
    EXPECT_EQ(run.exit_status, 1) << run.errors;
    EXPECT_EQ(run.errors, "tri2brush: room.raw: the input and the output are one file\n");
    EXPECT_TRUE(run.screen.ends_with("Output MAP file: ROOM.MAP\r\n" + differ))
        << visible_bytes(run.screen);
    EXPECT_EQ(read_file(dir.file("lower/room.raw")), input_bytes);
}

// A loop that, until it is killed, makes the name room.map in folder a link to target, then a
// file of its own, then the link again: each step a rename, so that the name always stands for
// one of the two.
[[noreturn]] void swap_names_for_ever(const std::string& folder, const std::string& target) {
    std::string link = folder + "/link.new", decoy = folder + "/decoy.new",
                name = folder + "/room.map";
    for (;;) {
        unlink(link.c_str());
        if (symlink(target.c_str(), link.c_str()) == 0) rename(link.c_str(), name.c_str());
        int fd = open(decoy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            if (write(fd, "decoy\r\n", 7) < 0) _exit(3);
            close(fd);
            rename(decoy.c_str(), name.c_str());
        }
    }
}

// In a mount namespace of its own (the child of a fork, which unshare may make, as unshare -m
// does): the overlay mounted, the names swapped by a loop beside, and tri2brush run runs times on
// room.raw; after each run the input must hold its bytes. The exit status: 0 when every run left
// it so, 77 when the machine allows no overlay, 1 with the reason in report otherwise.
[[noreturn]] void race_in_a_namespace(const temp_dir& dir, const std::string& input_bytes, int runs,
                                      const std::string& report) {
    auto fail = [&](const std::string& why) {
        write_file(report, why);
        _exit(1);
    };
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(77);
    std::string options = "lowerdir=" + dir.file("lower") + ",upperdir=" + dir.file("upper") +
                          ",workdir=" + dir.file("work");
    if (mount("overlay", dir.file("merged").c_str(), "overlay", 0, options.c_str()) != 0) _exit(77);
    pid_t swapper = fork();
    if (swapper == 0) swap_names_for_ever(dir.file("merged"), dir.file("lower/room.raw"));
    for (int run = 1; run <= runs; ++run) {
        pid_t program = fork();
        if (program == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            close_other_descriptors();
            if (chdir(dir.file("merged").c_str()) != 0) _exit(126);
            execl(tri2brush_program, tri2brush_program, "room", "n", "n", nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(program, &status, 0);
        // Converted into the file of its own, or refused: the input is never the one emptied.
        bool ended_well =
            WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
        std::string bytes = read_file(dir.file("lower/room.raw"));
        if (bytes != input_bytes || !ended_well) {
            kill(swapper, SIGKILL);
            fail("run " + std::to_string(run) + ": status " + std::to_string(status) +
                 ", the input holds " + std::to_string(bytes.size()) + " bytes");
        }
    }
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);
    _exit(0);
}

// The overlay guard compares the output's bytes with the input's. It once read the output anew
// by its name: a name that came to stand for another file between the open and that look made
// it compare the other file, and the output descriptor, the lower layer's copy of the input,
// was emptied. The bytes are read through the output's own descriptor now, and a comparison
// that fails counts as the same file: under a loop that swaps the name, no run loses the input.
TEST(same_file, an_output_name_swapped_while_it_is_compared_never_empties_the_input) {
    temp_dir dir;
    for (const char* folder : {"lower", "upper", "work", "merged"})
        fs::create_directory(dir.file(folder));
    const std::string input_bytes = "Floor\r\n1 2 3 4 5 6 7 8 9\r\n";
    write_file(dir.file("lower/room.raw"), input_bytes);
    std::string report = dir.file("report");
    pid_t child = fork();
    if (child == 0) race_in_a_namespace(dir, input_bytes, 300, report);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this machine allows no overlay in a mount namespace of a test";
    EXPECT_EQ(WEXITSTATUS(status), 0) << (path_exists(report) ? read_file(report) : "");
    EXPECT_EQ(read_file(dir.file("lower/room.raw")), input_bytes);
}

} // namespace
