// Inputs that are not what the dialogue checked: a folder or a FIFO named as the input, an input
// removed, emptied, cut or replaced between the dialogue and the conversion, and a program killed
// while it converts. Each ends as a refusal, a numbered stop or the signal's usual death, in
// bounded time, and leaves an output that is the start of the complete one.
#include "channels.hpp"
#include "channels_internal.hpp"
#include "live_program.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string no_input_file = "\xE2\x96\xA0 No input file.\r\n";
const std::string file_is_empty = "\xE2\x96\xA0 This file is empty!\r\n";

long file_size(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

int entries(const std::string& path) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path)) count += entry.exists();
    return count;
}

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

std::string raw_sample() {
    return read_file(std::string(corpus_dir) + "/raw/povlab_KNIGHT.RAW");
}

// ---- a name that is no ordinary file ----

struct not_a_file_case {
    const char* what;
    const char* program;
    const char* answers;
    const char* folder_name; // made a folder
    const char* fifo_name;   // made a FIFO
};

TEST(InputIsNoFile, FoldersAndFifosAreRefusedAsMissing) {
    const not_a_file_case cases[] = {
        // clang-format off
        {"a folder", tri2brush_program, "room.raw\nn\nn\n", "room.raw", nullptr},
        {"a folder by its default extension", tri2brush_program, "room\nn\nn\n", "room.raw", nullptr},
        {"a FIFO", tri2brush_program, "room.raw\nn\nn\n", nullptr, "room.raw"},
        {"a FIFO by its default extension", tri2brush_program, "room\n", nullptr, "ROOM.RAW"},
        {"a folder", brush2tri_program, "room.map\n", "room.map", nullptr},
        {"a FIFO", brush2tri_program, "room.map\n", nullptr, "room.map"},
        // clang-format on
    };
    for (const not_a_file_case& c : cases) {
        temp_dir folder;
        if (c.folder_name) {
            ASSERT_EQ(mkdir(folder.file(c.folder_name).c_str(), 0755), 0);
        } else {
            ASSERT_EQ(mkfifo(folder.file(c.fifo_name).c_str(), 0644), 0);
        }
        run_options options{folder.path, c.answers};
        options.timeout_seconds = 30;
        run_result run = run_program(c.program, options);
        EXPECT_FALSE(run.timed_out) << c.what;
        EXPECT_EQ(run.exit_status, 1) << c.what;
        EXPECT_TRUE(run.screen.ends_with(no_input_file)) << c.what << ": " << run.screen;
        EXPECT_EQ(entries(folder.path), 1) << c.what << ": no output file is made";
    }
}

// ---- the input changed between the dialogue and the conversion ----

// What is done to room.raw while tri2brush waits for its second answer.
enum class change { remove, empty, cut, folder, fifo, endless };

void make_change(change what, const std::string& path, const std::string& original) {
    // Cut in the middle of a line, so that the last line has no line end.
    off_t cut = static_cast<off_t>(original.find('\n', original.size() / 2) - 3);
    int done = 0;
    switch (what) {
    case change::remove: done = unlink(path.c_str()); break;
    case change::empty: done = truncate(path.c_str(), 0); break;
    case change::cut: done = truncate(path.c_str(), cut); break;
    case change::folder: done = unlink(path.c_str()) != 0 || mkdir(path.c_str(), 0755) != 0; break;
    // Nobody ever writes to the FIFO: opening it must not wait for a writer.
    case change::fifo: done = unlink(path.c_str()) != 0 || mkfifo(path.c_str(), 0644) != 0; break;
    case change::endless:
        done = unlink(path.c_str()) != 0 || symlink("/dev/zero", path.c_str()) != 0;
        break;
    }
    ASSERT_EQ(done, 0);
}

// A change and how the run ends after it.
struct change_case {
    const char* what;
    change made;
    int exit_status;
    std::string errors;     // of a run that makes no output; one that does warns as below
    std::string screen_end; // what the screen ends with
    bool output_made;       // room.map exists afterwards
};

// The MAP file tri2brush makes of the RAW bytes, in a folder of its own, and the warnings it
// writes.
struct conversion {
    std::string map, warnings;
};
conversion converted(const std::string& raw) {
    temp_dir folder;
    write_file(folder.file("room.raw"), raw);
    run_result run = run_program(tri2brush_program, {folder.path, "room.raw\nn\nn\n"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    return {read_file(folder.file("room.map")), run.errors};
}

TEST(InputChangedAfterTheDialogue, EndsAsTheFileNowIs) {
    const std::string empty_refusal = "tri2brush: room.raw: the file is empty\n";
    const change_case cases[] = {
        // clang-format off
        {"removed", change::remove, 232, error_stop(-24, "tri2brush: cannot open room.raw: No such file or directory"), "Output MAP file: ROOM.MAP\r\n", false},
        {"emptied", change::empty, 1, empty_refusal, file_is_empty, false},
        // Its last line now ends without a line end, and is converted as it stands.
        {"cut inside a line", change::cut, 0, "", "Converting...\r\n", true},
        {"replaced by a folder", change::folder, 232, error_stop(-24, "tri2brush: cannot open room.raw: Is a directory"), "Output MAP file: ROOM.MAP\r\n", false},
        {"replaced by a FIFO", change::fifo, 1, empty_refusal, file_is_empty, false},
        {"replaced by /dev/zero", change::endless, 1, empty_refusal, file_is_empty, false},
        // clang-format on
    };
    std::string original = raw_sample();
    for (const change_case& c : cases) {
        temp_dir folder;
        write_file(folder.file("room.raw"), original);
        live_program p = start_live(tri2brush_program, folder.path);
        answer(p, "room.raw\n");
        ASSERT_TRUE(wait_for_screen(p, "Make even? ")) << c.what << ": " << p.screen;
        make_change(c.made, folder.file("room.raw"), original);
        answer(p, "n\nn\n");
        finish(p, 30);
        EXPECT_EQ(p.exit_status, c.exit_status) << c.what << ": " << p.errors;
        if (!c.output_made) {
            EXPECT_EQ(p.errors, c.errors) << c.what;
        }
        EXPECT_TRUE(p.screen.ends_with(c.screen_end)) << c.what << ": " << p.screen;
        EXPECT_EQ(path_exists(folder.file("room.map")), c.output_made) << c.what;
        if (c.output_made) {
            // The whole file as it was when the conversion read it.
            std::string now = read_file(folder.file("room.raw"));
            EXPECT_LT(now.size(), original.size()) << c.what;
            EXPECT_NE(now.back(), '\n') << c.what;
            conversion direct = converted(now);
            EXPECT_EQ(read_file(folder.file("room.map")), direct.map) << c.what;
            // The warnings of the fixed-width file as it was read.
            EXPECT_EQ(p.errors, direct.warnings) << c.what;
            EXPECT_NE(p.errors, "") << c.what;
        }
    }
}

// The channel layer itself: an input that is a FIFO with no writer opens at once and reads as
// empty, in a child so that a wait for a writer cannot hang the test.
TEST(OpenInput, AFifoWithoutAWriterDoesNotWait) {
    temp_dir folder;
    std::string fifo = folder.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    pid_t child = fork();
    if (child == 0) {
        open_input(1, fifo);
        std::int64_t length = file_length(1);
        close_all();
        _exit(length == 0 ? 0 : 1);
    }
    int status = 0;
    double deadline = now_seconds() + 20;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (now_seconds() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "open_input waits for a writer of the FIFO";
        }
        usleep(10000);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// ---- a signal while the program converts ----

// A RAW input of many equal triangles and its MAP, worked out from a small run: the MAP is the
// part before the first plane line, the plane line once per triangle, and the trailer.
struct long_conversion {
    std::string input;
    std::string expected;
};

long_conversion long_tri2brush(int triangles) {
    const std::string triangle = "1 2 3 4 5 6 7 8 9\n";
    temp_dir folder;
    write_file(folder.file("room.raw"), "floor\n" + triangle);
    EXPECT_EQ(run_program(tri2brush_program, {folder.path, "room.raw\nn\nn\n"}).exit_status, 0);
    std::string small = read_file(folder.file("room.map"));
    std::size_t plane = small.find("( 1 2 3 )");
    std::size_t after = small.find('\n', plane) + 1;
    long_conversion c;
    c.input = "floor\n";
    c.expected = small.substr(0, plane);
    for (int i = 0; i < triangles; ++i) {
        c.input += triangle;
        c.expected += small.substr(plane, after - plane);
    }
    c.expected += small.substr(after);
    return c;
}

long_conversion long_brush2tri(int planes) {
    long_conversion c;
    c.input = "{\n\"classname\" \"worldspawn\"\n{\n";
    c.expected = "Brush0\r\n";
    for (int i = 0; i < planes; ++i) {
        c.input += "( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) tex 0 0 0 1 1\n";
        c.expected += "1 2 3 4 5 6 7 8 9\r\n";
    }
    c.input += "}\n}\n";
    return c;
}

struct signal_case {
    const char* what;
    const char* program;
    const char* input_name;
    const char* answers;
    const char* output_name;
    int signal;
};

TEST(SignalWhileConverting, LeavesTheStartOfTheOutputOrGoesOnUnderCtrlC) {
    const int lines = 400000;
    long_conversion raw = long_tri2brush(lines);
    long_conversion map = long_brush2tri(lines);
    const signal_case cases[] = {
        // clang-format off
        {"tri2brush killed", tri2brush_program, "room.raw", "room.raw\nn\nn\n", "room.map", SIGKILL},
        {"tri2brush terminated", tri2brush_program, "room.raw", "room.raw\nn\nn\n", "room.map", SIGTERM},
        {"tri2brush hung up", tri2brush_program, "room.raw", "room.raw\nn\nn\n", "room.map", SIGHUP},
        {"tri2brush interrupted", tri2brush_program, "room.raw", "room.raw\nn\nn\n", "room.map", SIGINT},
        {"brush2tri killed", brush2tri_program, "room.map", "room.map\n", "room.raw", SIGKILL},
        {"brush2tri terminated", brush2tri_program, "room.map", "room.map\n", "room.raw", SIGTERM},
        {"brush2tri interrupted", brush2tri_program, "room.map", "room.map\n", "room.raw", SIGINT},
        // clang-format on
    };
    for (const signal_case& c : cases) {
        const long_conversion& conversion = c.program == tri2brush_program ? raw : map;
        temp_dir folder;
        write_file(folder.file(c.input_name), conversion.input);
        live_program p = start_live(c.program, folder.path);
        answer(p, c.answers);
        ASSERT_TRUE(wait_for_screen(p, "Converting...")) << c.what << ": " << p.screen;
        // Signalled once some output has reached the file, while much is still to come.
        double deadline = now_seconds() + 60;
        while (file_size(folder.file(c.output_name)) < 65536 && now_seconds() < deadline)
            usleep(1000);
        kill(p.pid, c.signal);
        finish(p);
        std::string written = read_file(folder.file(c.output_name));
        EXPECT_TRUE(starts_with(conversion.expected, written)) << c.what;
        if (c.signal == SIGINT) {
            EXPECT_EQ(p.exit_status, 0) << c.what;
            EXPECT_EQ(written.size(), conversion.expected.size()) << c.what;
        } else if (written.size() < conversion.expected.size()) {
            EXPECT_EQ(p.signal, c.signal) << c.what;
            EXPECT_EQ(p.errors, "") << c.what;
        }
    }
}

} // namespace
