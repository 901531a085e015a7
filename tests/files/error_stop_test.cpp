// The error stop as a user meets it: the message as it always was, a line break, and one line
// that names the program, the file and the cause in words, then a line break; the exit status
// of the number; the screen and the output file each the start of what a complete run gives.
// Failures of the file system are real where the machine has them (a folder nobody may write,
// /dev/full, a file size limit) and made by a preload library where it has not (EIO, EDQUOT).
#include "output_writer.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What is done to the folder before the run.
enum class setup {
    none,                // the input alone
    folder_not_writable, // the folder may be read and searched, not written
    output_folder,       // a folder stands where the output goes
    output_read_only,    // the output exists, with no write permission bit
    input_unreadable,    // the input may not be read
    output_full,         // the output is a link to /dev/full
};

struct stop_row {
    const char* what;
    setup made;
    std::string input;
    std::string sound_input;         // the same file without its fault; "" when it has none
    std::vector<std::string> faults; // settings of the preload library, if any
    long size_limit;                 // RLIMIT_FSIZE, or -1
    std::string errors;              // all of standard error
    int status;                      // the exit status
};

struct program_setup {
    const char* program;
    const char* input_name; // on disk
    const char* output_name;
    const char* answers;
    std::string screen; // of a complete run
};

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// A user the folder's owner is not: root may write where permissions forbid it.
int other_user() {
    return geteuid() == 0 ? 65534 : -1;
}

// The program where the other user can start it: a copy in a folder anyone may enter, since the
// build folder may lie where only root may look (a checkout under /root, for one).
std::string program_for_other_user(const temp_dir& folder, const std::string& program) {
    std::string copy = folder.file(fs::path(program).filename().string());
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    chmod(copy.c_str(), 0755);
    chmod(folder.path.c_str(), 0755);
    return copy;
}

std::string converted(const program_setup& p, const std::string& input) {
    temp_dir dir;
    write_file(dir.file(p.input_name), input);
    run_result run = run_program(p.program, {dir.path, p.answers});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.screen, p.screen);
    return read_file(dir.file(p.output_name));
}

void check_stops(const program_setup& p, const std::vector<stop_row>& rows) {
    for (const stop_row& row : rows) {
        if (row.size_limit == 0 && thread_sanitizer_build) continue;
        SCOPED_TRACE(std::string(p.program) + ": " + row.what);
        std::string complete = converted(p, row.sound_input.empty() ? row.input : row.sound_input);
        temp_dir dir;
        std::string input = dir.file(p.input_name), output = dir.file(p.output_name);
        write_file(input, row.input);
        run_options options{dir.path, p.answers};
        options.file_size_limit = row.size_limit;
        if (!row.faults.empty()) options.environment = fault_environment(row.faults);
        switch (row.made) {
        case setup::none: break;
        case setup::folder_not_writable:
            chmod(dir.path.c_str(), 0555);
            options.user = other_user();
            break;
        case setup::output_folder: fs::create_directory(output); break;
        case setup::output_read_only:
            write_file(output, "kept\r\n");
            chmod(output.c_str(), 0444);
            break;
        case setup::input_unreadable:
            chmod(input.c_str(), 0);
            chmod(dir.path.c_str(), 0755);
            options.user = other_user();
            break;
        case setup::output_full: fs::create_symlink("/dev/full", output); break;
        }
        temp_dir program_folder;
        std::string program = options.user >= 0 ? program_for_other_user(program_folder, p.program)
                                                : std::string(p.program);
        run_result run = run_program(program, options);
        chmod(dir.path.c_str(), 0700);
        chmod(input.c_str(), 0644);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exit_status, row.status);
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_TRUE(starts_with(p.screen, run.screen)) << visible_bytes(run.screen);
        EXPECT_EQ(read_file(input), row.input);
        switch (row.made) {
        case setup::none: {
            std::string written = read_file(output);
            EXPECT_TRUE(starts_with(complete, written))
                << written.size() << " bytes written of " << complete.size();
            if (row.size_limit >= 0) {
                EXPECT_EQ(written.size(), std::size_t(row.size_limit));
            }
            break;
        }
        case setup::folder_not_writable:
        case setup::input_unreadable: EXPECT_FALSE(path_exists(output)); break;
        case setup::output_folder: EXPECT_TRUE(fs::is_directory(output)); break;
        case setup::output_read_only: EXPECT_EQ(read_file(output), "kept\r\n"); break;
        case setup::output_full: EXPECT_EQ(fs::read_symlink(output), "/dev/full"); break;
        }
    }
}

// A 64-unit cube, each triangle wound clockwise seen from outside: a file without any trouble,
// which a complete run converts without a word on standard error.
const std::string clean_cube =
    "Cube\r\n0 0 0 64 64 0 0 64 0\r\n0 0 0 64 0 0 64 64 0\r\n0 0 64 64 64 64 64 0 64\r\n"
    "0 0 64 0 64 64 64 64 64\r\n0 0 0 64 0 64 64 0 0\r\n0 0 0 0 0 64 64 0 64\r\n"
    "0 64 0 64 64 64 0 64 64\r\n0 64 0 64 64 0 64 64 64\r\n0 0 0 0 64 64 0 0 64\r\n"
    "0 0 0 0 64 0 0 64 64\r\n64 0 0 64 64 64 64 64 0\r\n64 0 0 64 0 64 64 64 64\r\n";

const std::string part_of_a_block =
    "the file system took only part of a block (the disk is full or the file size limit is "
    "reached)";

TEST(error_stop, tri2brush_names_the_file_and_the_cause) {
    const program_setup tri2brush{
        tri2brush_program, "room.raw", "room.map", "room\nn\nn\n",
        " Input RAW file: room\r\nMake even? n\r\nKeep decimal points? n\r\n"
        "Output MAP file: ROOM.MAP\r\nConverting...\r\n"};
    std::string knight = read_file(std::string(corpus_dir) + "/raw/povlab_KNIGHT.RAW");
    auto stop = [](int number, const std::string& cause) {
        return error_stop(number, "tri2brush: " + cause);
    };
    check_stops(
        tri2brush,
        {
            // clang-format off
            {"a folder nobody may write", setup::folder_not_writable, knight, "", {}, -1, stop(-24, "cannot create room.map: Permission denied"), 232},
            {"a folder where the output goes", setup::output_folder, knight, "", {}, -1, stop(-24, "cannot create room.map: Is a directory"), 232},
            {"an output nobody may write", setup::output_read_only, knight, "", {}, -1, stop(-24, "cannot create room.map: Permission denied"), 232},
            {"an input that may not be read", setup::input_unreadable, knight, "", {}, -1, stop(-24, "cannot open room.raw: Permission denied"), 232},
            {"a failing write", setup::none, knight, "", {"FAULT_WRITE_ERRNO=EIO", "FAULT_WRITE_AFTER=4096"}, -1, stop(-13, "writing room.map: Input/output error"), 243},
            {"a failing read", setup::none, knight, "", {"FAULT_READ_ERRNO=EIO", "FAULT_READ_AFTER=4096"}, -1, stop(-13, "reading room.raw: Input/output error"), 243},
            {"a full disk", setup::output_full, knight, "", {}, -1, stop(-28, "writing room.map: No space left on device"), 228},
            {"an exceeded quota, like a full disk", setup::none, knight, "", {"FAULT_WRITE_ERRNO=EDQUOT", "FAULT_WRITE_AFTER=2048"}, -1, stop(-28, "writing room.map: Disk quota exceeded"), 228},
            {"no space left", setup::none, knight, "", {"FAULT_WRITE_ERRNO=ENOSPC"}, -1, stop(-28, "writing room.map: No space left on device"), 228},
            {"a file size limit at a block's end", setup::none, knight, "", {}, 4096, stop(-28, "writing room.map: File too large"), 228},
            {"a file size limit inside a block", setup::none, knight, "", {}, 3000, stop(-28, "writing room.map: " + part_of_a_block), 228},
            // A file system may report a failed write only when the file is closed.
            {"a quota exceeded when the output is closed", setup::none, knight, "", {"FAULT_CLOSE_ERRNO=EDQUOT", "FAULT_CLOSE_OF=output"}, -1, stop(-28, "writing room.map: Disk quota exceeded"), 228},
            {"a full disk when the output is closed", setup::none, knight, "", {"FAULT_CLOSE_ERRNO=ENOSPC", "FAULT_CLOSE_OF=output"}, -1, stop(-28, "writing room.map: No space left on device"), 228},
            {"a failing write when the output is closed", setup::none, knight, "", {"FAULT_CLOSE_ERRNO=EIO", "FAULT_CLOSE_OF=output"}, -1, stop(-13, "writing room.map: Input/output error"), 243},
            // What was read was read: a failing close of the input changes nothing.
            {"a failure when the input is closed", setup::none, clean_cube, "", {"FAULT_CLOSE_ERRNO=EIO", "FAULT_CLOSE_OF=input"}, -1, "", 0},
            {"a file of one Ctrl+Z holds no line", setup::none, "\x1A", "\r\n", {}, -1, stop(62, "room.raw: read past its end"), 62},
            {"a number too large, in the line of the file", setup::none, "Floor\r\n" + std::string(300, '1') + "\r\n1 2 3\r\n4 5 1E400\r\n", "Floor\r\n" + std::string(300, '1') + "\r\n1 2 3\r\n4 5 1E40\r\n", {}, -1, stop(2, "room.raw, line 4: a number too large for a real"), 2},
            // The output buffered at the first stop cannot be written either: a second stop.
            {"a stop whose output fails when the files close", setup::none, "\x1A", "\r\n", {}, 0, stop(62, "room.raw: read past its end") + stop(-28, "writing room.map: File too large"), 228},
            // clang-format on
        });
}

TEST(error_stop, brush2tri_names_the_file_and_the_cause) {
    const program_setup brush2tri{brush2tri_program, "level.map", "level.raw", "level\n",
                                  " Input MAP file: level\r\nOutput RAW file: LEVEL.RAW\r\n"
                                  "Converting...\r\n"};
    std::string map = read_file(std::string(corpus_dir) + "/map/hl_valve220_hl_currents.map");
    auto stop = [](int number, const std::string& cause) {
        return error_stop(number, "brush2tri: " + cause);
    };
    check_stops(brush2tri,
                {
                    // clang-format off
                    {"a folder nobody may write", setup::folder_not_writable, map, "", {}, -1, stop(-24, "cannot create level.raw: Permission denied"), 232},
                    {"a folder where the output goes", setup::output_folder, map, "", {}, -1, stop(-24, "cannot create level.raw: Is a directory"), 232},
                    {"a failing write", setup::none, map, "", {"FAULT_WRITE_ERRNO=EIO", "FAULT_WRITE_AFTER=2048"}, -1, stop(-13, "writing level.raw: Input/output error"), 243},
                    {"a failing read", setup::none, map, "", {"FAULT_READ_ERRNO=EIO", "FAULT_READ_AFTER=8192"}, -1, stop(-13, "reading level.map: Input/output error"), 243},
                    {"a full disk", setup::output_full, map, "", {}, -1, stop(-28, "writing level.raw: No space left on device"), 228},
                    {"an exceeded quota", setup::none, map, "", {"FAULT_WRITE_ERRNO=EDQUOT"}, -1, stop(-28, "writing level.raw: Disk quota exceeded"), 228},
                    {"a file size limit", setup::none, map, "", {}, 2048, stop(-28, "writing level.raw: File too large"), 228},
                    {"a \"{\" on the last line", setup::none, map + "{\n", map, {}, -1, stop(62, "level.map: read past its end after a \"{\" on its last line"), 62},
                    {"a file of one Ctrl+Z holds no line", setup::none, "\x1A", "\n", {}, -1, stop(62, "level.map: read past its end"), 62},
                    // clang-format on
                });
}

// The first lines of a file, up to and with its LF number count.
std::string first_lines(const std::string& bytes, int count) {
    std::size_t end = 0;
    for (int k = 0; k < count && end != std::string::npos; ++k) end = bytes.find('\n', end) + 1;
    return bytes.substr(0, end);
}

struct large_stop {
    const char* what;
    const char* program;
    const char* input_name;
    const char* output_name;
    const char* answers;
    std::string lines;   // a real file of many lines
    int few;             // how many of them make an output of one buffer
    std::string stop;    // the lines on which the conversion stops, and any after them
    std::size_t trailer; // the bytes a complete run writes after its last line
    int status;
};

// An error stop in the middle of a conversion of many buffers, most of them handed to the
// writer thread: the file holds every buffer handed over, then what the channel held, as it
// does after a few lines, where no thread is started. So it holds the complete output of the
// lines before the stop, less what only the end of a run adds, and then the same bytes the
// stop leaves after those few lines (held ones too, and the start of the line it stopped on).
TEST(error_stop, in_the_middle_of_a_large_conversion_the_file_holds_every_converted_byte) {
    std::string wuson = read_file(std::string(corpus_dir) + "/raw/assimp_wuson_blender-style.raw");
    // Three times over: past the blocks written at once and once round the writer's ring.
    std::string model = wuson + wuson + wuson;
    std::string level = read_file(std::string(corpus_dir) + "/map/lq1_e3m4_valve220.map");
    const std::string overflow = "1 2 1E400 4 5 6 7 8 9\n";
    const std::string more = first_lines(wuson, 20);
    const large_stop stops[] = {
        // clang-format off
        {"a number too large inside a brush", tri2brush_program, "room.raw", "room.map", "room\nn\nn\n", model, 3, overflow + more, 6, 2},
        {"a number too large while a brush waits", tri2brush_program, "room.raw", "room.map", "room\nn\nn\n", model, 3, "Group\nmade by hand\n" + overflow + more, 6, 2},
        {"a number too large, decimals kept", tri2brush_program, "room.raw", "room.map", "room\nn\ny\n", model, 3, overflow + more, 6, 2},
        {"a \"{\" on the last line", brush2tri_program, "level.map", "level.raw", "level\n", level, 40, "{\n", 0, 62},
        // clang-format on
    };
    for (const large_stop& s : stops) {
        SCOPED_TRACE(std::string(s.program) + ": " + s.what);
        auto run = [&](const std::string& input, int status) {
            temp_dir dir;
            write_file(dir.file(s.input_name), input);
            run_result result = run_program(s.program, {dir.path, s.answers});
            EXPECT_EQ(result.exit_status, status) << result.errors;
            return read_file(dir.file(s.output_name));
        };
        std::string few = first_lines(s.lines, s.few);
        std::string few_complete = run(few, 0);
        std::string few_stopped = run(few + s.stop, s.status);
        ASSERT_LT(few_stopped.size(), 2048u);
        ASSERT_GE(few_complete.size(), s.trailer);
        std::size_t converted = few_complete.size() - s.trailer;
        ASSERT_EQ(few_stopped.substr(0, converted), few_complete.substr(0, converted));
        std::string left_by_the_stop = few_stopped.substr(converted);

        std::string all_complete = run(s.lines, 0);
        ASSERT_GT(all_complete.size(), (blocks_before_writer + writer_ring_blocks) * 2048);
        std::string all_stopped = run(s.lines + s.stop, s.status);
        std::string expected =
            all_complete.substr(0, all_complete.size() - s.trailer) + left_by_the_stop;
        EXPECT_EQ(all_stopped.size(), expected.size());
        EXPECT_TRUE(all_stopped == expected);
    }
}

// Fills the pipe until it takes no more, as a standard error nobody reads is; the bytes put.
std::string fill_pipe(int fd) {
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::string filler, block(4096, 'f');
    for (;;) {
        ssize_t put = write(fd, block.data(), block.size());
        if (put <= 0) break;
        filler.append(block, 0, static_cast<std::size_t>(put));
    }
    // Byte by byte into what is left of the last page.
    while (write(fd, "f", 1) == 1) filler += 'f';
    fcntl(fd, F_SETFL, flags);
    return filler;
}

// An error stop whose standard error blocks: a full pipe that nobody reads. The output is
// closed first, with everything that waited for it (the last block, the bytes held for a group
// whose first triangle had not come), so the MAP file is complete while the program still waits
// to write its message; the message follows once the pipe is read.
TEST(error_stop, a_blocked_standard_error_holds_no_converted_byte_back) {
    std::string input = "Floor\r\n";
    for (int k = 0; k < 3000; ++k) input += "0 0 0 64 0 0 64 64 " + std::to_string(k) + "\r\n";
    // A group whose name line and comments are held until its first triangle, which stops.
    input += "Last\r\n";
    for (int k = 0; k < 200; ++k)
        input += "a comment of group Last, line " + std::to_string(k) + "\r\n";
    input += "1 2 1E400 4 5 6 7 8 9\r\n";
    std::size_t bad_line = 1 + 3000 + 1 + 200 + 1;
    std::string expected_errors =
        error_stop(2, "tri2brush: room.raw, line " + std::to_string(bad_line) +
                          ": a number too large for a real");

    // The MAP file a stop with a standard error that is read writes.
    temp_dir reference;
    write_file(reference.file("room.raw"), input);
    run_result read_run = run_program(tri2brush_program, {reference.path, "room\nn\nn\n"});
    ASSERT_EQ(read_run.exit_status, 2) << read_run.errors;
    ASSERT_EQ(read_run.errors, expected_errors);
    std::string complete = read_file(reference.file("room.map"));
    ASSERT_GT(complete.size(), 2u * 2048);

    temp_dir dir;
    write_file(dir.file("room.raw"), input);
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    std::string filler = fill_pipe(errors[1]);
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(errors[1], 2);
        close_other_descriptors();
        if (chdir(dir.path.c_str()) != 0) _exit(126);
        execl(tri2brush_program, tri2brush_program, "room", "n", "n", nullptr);
        _exit(127);
    }
    close(errors[1]);
    // The file is complete while the program waits at its message.
    double deadline = now_seconds() + 60;
    while (!path_exists(dir.file("room.map")) || read_file(dir.file("room.map")) != complete) {
        if (now_seconds() > deadline) break;
        timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_EQ(read_file(dir.file("room.map")).size(), complete.size());
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the program did not wait at its message";
    // Read, the pipe takes the message, and the program ends with the stop's number.
    std::string written;
    char buffer[65536];
    for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(got));
    close(errors[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(written, filler + expected_errors);
    EXPECT_EQ(read_file(dir.file("room.map")), complete);
}

} // namespace
