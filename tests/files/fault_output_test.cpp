// Output that cannot be written: a full disk, a file size limit, an output name that cannot be
// opened. Each run must stop with its error number, and whatever reached the output file must be
// the start of what a complete run writes: nothing wrong, nothing out of order.
#include "output_writer.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// One way to run a converter: the program, the name of its input file, the answers that convert
// it, and the output file name the program makes.
struct conversion {
    const char* what;
    const char* program;
    std::string input_file;  // a file of the corpus
    const char* small_input; // a few lines whose output stays in one buffer until the end
    const char* input_name;
    const char* answers;
    const char* output_name;
    const char* name;      // the program's name, which begins the cause line of a stop
    const char* stop_line; // a last line on which the conversion stops with stop_number
    int stop_number;
    int copies = 1; // the input file this many times over
};

// Files whose output is several times the 2048-byte channel buffer: real ones, and one of
// whole numbers made for it.
std::vector<conversion> conversions() {
    return {
        // clang-format off
        {"tri2brush", tri2brush_program, std::string(corpus_dir) + "/raw/povlab_KNIGHT.RAW", "floor\n0 0 0 64 0 0 64 64 0\n", "knight.raw", "knight.raw\nn\nn\n", "knight.map", "tri2brush", "1 2 1E999 4 5 6 7 8 9\n", 2},
        // Lines of whole numbers, which the plane writer makes in the channel's buffer.
        {"tri2brush, whole numbers", tri2brush_program, std::string(fixture_dir) + "/tri2brush/WHOLE.RAW", "floor\n0 0 0 64 0 0 64 64 0\n", "whole.raw", "whole.raw\nn\nn\n", "whole.map", "tri2brush", "1 2 1E999 4 5 6 7 8 9\n", 2},
        {"brush2tri", brush2tri_program, std::string(corpus_dir) + "/map/hl_valve220_hl_currents.map", "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) sky1 0 0 0 1 " "1\n}\n}\n", "currents.map", "currents.map\n", "currents.raw", "brush2tri", "{\n", 62},
        // clang-format on
    };
}

// The output of a complete run, made in a folder of its own.
std::string complete_output(const conversion& c, const std::string& input) {
    temp_dir folder;
    write_file(folder.file(c.input_name), input);
    run_result run = run_program(c.program, {folder.path, c.answers});
    EXPECT_EQ(run.exit_status, 0) << c.what << ": " << run.errors;
    return read_file(folder.file(c.output_name));
}

// The input with the conversion's stop line as its last line, after a final Ctrl+Z is taken off.
std::string with_stop_line(const conversion& c, std::string input) {
    if (!input.empty() && input.back() == '\x1A') input.pop_back();
    return input + c.stop_line;
}

// The cause line of a stop of the conversion: its program's name and the words.
std::string cause(const conversion& c, const std::string& words) {
    return std::string(c.name) + ": " + words;
}

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

std::string link_target(const std::string& path) {
    char target[4096];
    ssize_t length = readlink(path.c_str(), target, sizeof target);
    return length < 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
}

TEST(FullDisk, StopsWithError28AndLeavesTheDeviceAlone) {
    if (!path_exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    for (const conversion& c : conversions()) {
        // Output that fills many buffers, and output that stays in the buffer until the files
        // are closed at the normal end.
        for (const std::string& input : {read_file(c.input_file), std::string(c.small_input)}) {
            temp_dir folder;
            write_file(folder.file(c.input_name), input);
            ASSERT_EQ(symlink("/dev/full", folder.file(c.output_name).c_str()), 0);
            run_result run = run_program(c.program, {folder.path, c.answers});
            EXPECT_EQ(run.exit_status, 228) << c.what << ", " << input.size() << " bytes";
            EXPECT_EQ(run.errors, error_stop(-28, cause(c, std::string("writing ") + c.output_name +
                                                               ": No space left on device")))
                << c.what;
            EXPECT_EQ(link_target(folder.file(c.output_name)), "/dev/full") << c.what;
            EXPECT_EQ(read_file(folder.file(c.input_name)), input) << c.what;
        }
    }
}

TEST(FileSizeLimit, StopsWithError28AfterWritingUpToTheLimit) {
    // At and between the buffer's boundaries, and nothing allowed at all.
    const long limits[] = {0, 1, 1000, 2047, 2048, 2049, 5000, 8192};
    for (const conversion& c : conversions()) {
        std::string input = read_file(c.input_file);
        std::string complete = complete_output(c, input);
        ASSERT_GT(complete.size(), 8192u) << c.what;
        for (long limit : limits) {
            if (limit == 0 && thread_sanitizer_build) continue;
            temp_dir folder;
            write_file(folder.file(c.input_name), input);
            run_options options{folder.path, c.answers};
            options.file_size_limit = limit;
            run_result run = run_program(c.program, options);
            EXPECT_EQ(run.exit_status, 228) << c.what << ", limit " << limit;
            EXPECT_EQ(run.signal, 0) << c.what << ", limit " << limit;
            // A limit at a block's end takes no byte of the next block; any other takes part of it.
            std::string why = limit % 2048 == 0
                                  ? "File too large"
                                  : "the file system took only part of a block (the disk is full "
                                    "or the file size limit is reached)";
            EXPECT_EQ(run.errors, error_stop(-28, cause(c, std::string("writing ") + c.output_name +
                                                               ": " + why)))
                << c.what << ", limit " << limit;
            std::string written = read_file(folder.file(c.output_name));
            EXPECT_EQ(written.size(), static_cast<std::size_t>(limit)) << c.what;
            EXPECT_TRUE(starts_with(complete, written)) << c.what << ", limit " << limit;
        }
    }
}

// Files whose output is far more than the blocks written at once before the writer thread
// starts and the ring of buffers it then takes: a real model three times over (339 blocks) and
// a real level (506 blocks).
std::vector<conversion> large_conversions() {
    return {
        // clang-format off
        {"tri2brush, large", tri2brush_program, std::string(corpus_dir) + "/raw/assimp_wuson_blender-style.raw", "", "wuson.raw", "wuson.raw\nn\nn\n", "wuson.map", "tri2brush", "1 2 1E999 4 5 6 7 8 9\n", 2, 3},
        {"brush2tri, large", brush2tri_program, std::string(corpus_dir) + "/map/lq1_e3m4_valve220.map", "", "e3m4.map", "e3m4.map\n", "e3m4.raw", "brush2tri", "{\n", 62},
        // clang-format on
    };
}

// The input of a conversion: its file, as many times over as it says.
std::string input_of(const conversion& c) {
    std::string once = read_file(c.input_file), input;
    for (int k = 0; k < c.copies; ++k) input += once;
    return input;
}

// Where a fault strikes in an output of many buffers.
enum class fault_at {
    first_ring,      // 40 blocks after those written at once, in the writer's first ring
    ring_round,      // 100 blocks after them, once the ring has gone round
    ring_round_part, // 1000 bytes further, inside a block
    tail,            // the last bytes, less than a block, written when the output is closed
    closing,         // closing the output, once every byte is written
};

// A fault and where it strikes, in words: an errno name for a write that fails there (the
// preload library's), "limit" for a file size limit there, or "close" and an errno name for a
// failing close of the output; then any of "short" (the call that passes the place writes only up
// to it), "once" (only that call fails, the later ones go through, as a device that recovers
// would let them) and "stop" (the input ends in the conversion's stop line).
struct output_fault {
    const char* what;
    fault_at at;
    const char* fault;
    int number;
    const char* why;
};

// The run's settings for the fault at the place.
void set_fault(run_options& options, const std::string& fault, std::size_t place) {
    std::istringstream words(fault);
    std::string first, word;
    words >> first;
    if (first == "limit") {
        options.file_size_limit = static_cast<long>(place);
        return;
    }
    std::vector<std::string> settings;
    if (first == "close") {
        words >> word;
        settings = {"FAULT_CLOSE_ERRNO=" + word, "FAULT_CLOSE_OF=output"};
    } else {
        settings = {"FAULT_WRITE_ERRNO=" + first, "FAULT_WRITE_AFTER=" + std::to_string(place)};
    }
    while (words >> word) {
        if (word == "short") settings.push_back("FAULT_WRITE_SHORT=1");
        if (word == "once") settings.push_back("FAULT_WRITE_ONCE=1");
    }
    options.environment = fault_environment(settings);
}

const char* const part_of_a_block = "the file system took only part of a block (the disk is full "
                                    "or the file size limit is reached)";

// The bytes in front of the place of the fault, in an output of size bytes.
std::size_t fault_place(fault_at at, std::size_t size) {
    switch (at) {
    case fault_at::first_ring: return (blocks_before_writer + 40) * 2048;
    case fault_at::ring_round: return (blocks_before_writer + 100) * 2048;
    case fault_at::ring_round_part: return (blocks_before_writer + 100) * 2048 + 1000;
    case fault_at::tail: return size / 2048 * 2048;
    case fault_at::closing: return size;
    }
    return 0;
}

// Every fault of the output on outputs of many buffers, most of them handed to the writer
// thread: the stop's number and words are those of the single-threaded rule, and the file holds
// exactly the bytes written before the failing call, nothing of the buffers after it. A stop of
// the conversion that comes after a failed write is that write's stop.
TEST(ManyBuffers, EachFaultLeavesExactlyTheBytesBeforeIt) {
    const output_fault faults[] = {
        // clang-format off
        {"no space left", fault_at::first_ring, "ENOSPC", -28, "No space left on device"},
        {"a quota exceeded", fault_at::ring_round, "EDQUOT", -28, "Disk quota exceeded"},
        {"a failing device", fault_at::ring_round, "EIO", -13, "Input/output error"},
        {"a file too large", fault_at::first_ring, "EFBIG", -28, "File too large"},
        {"a short write", fault_at::ring_round_part, "ENOSPC short", -28, part_of_a_block},
        {"no space for the last bytes", fault_at::tail, "ENOSPC", -28, "No space left on device"},
        {"a file size limit at a block's end", fault_at::ring_round, "limit", -28, "File too large"},
        {"a file size limit inside a block", fault_at::ring_round_part, "limit", -28, part_of_a_block},
        {"a quota exceeded at closing", fault_at::closing, "close EDQUOT", -28, "Disk quota exceeded"},
        {"a failing device at closing", fault_at::closing, "close EIO", -13, "Input/output error"},
        {"a failed write before a stop of the conversion", fault_at::first_ring, "EIO stop", -13, "Input/output error"},
        // A device that fails one call and takes the next ones: nothing after the failed call
        // is written, neither the buffers handed over after it nor what the channel holds.
        {"one failing call", fault_at::first_ring, "EIO once", -13, "Input/output error"},
        {"one failing call after the ring went round", fault_at::ring_round, "ENOSPC once", -28, "No space left on device"},
        {"one short write", fault_at::ring_round_part, "ENOSPC short once", -28, part_of_a_block},
        {"one failing call before a stop", fault_at::ring_round, "EDQUOT once stop", -28, "Disk quota exceeded"},
        {"one failing call for the last bytes", fault_at::tail, "EIO once", -13, "Input/output error"},
        // clang-format on
    };
    for (const conversion& c : large_conversions()) {
        std::string input = input_of(c);
        std::string complete = complete_output(c, input);
        ASSERT_GT(complete.size(), (blocks_before_writer + 110u) * 2048) << c.what;
        std::string screen;
        {
            temp_dir folder;
            write_file(folder.file(c.input_name), input);
            screen = run_program(c.program, {folder.path, c.answers}).screen;
        }
        for (const output_fault& f : faults) {
            SCOPED_TRACE(std::string(c.what) + ": " + f.what);
            std::size_t place = fault_place(f.at, complete.size());
            temp_dir folder;
            bool stops = std::string(f.fault).find("stop") != std::string::npos;
            write_file(folder.file(c.input_name), stops ? with_stop_line(c, input) : input);
            run_options options{folder.path, c.answers};
            set_fault(options, f.fault, place);
            run_result run = run_program(c.program, options);
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.exit_status, f.number & 0xFF);
            EXPECT_EQ(run.errors, error_stop(f.number, cause(c, std::string("writing ") +
                                                                    c.output_name + ": " + f.why)));
            EXPECT_EQ(run.screen, screen);
            std::string written = read_file(folder.file(c.output_name));
            EXPECT_EQ(written.size(), place);
            EXPECT_TRUE(written == complete.substr(0, place));
        }
    }
}

TEST(OutputCannotBeOpened, StopsWithError24AndCreatesNothing) {
    for (const conversion& c : conversions()) {
        std::string input = read_file(c.input_file);
        // The output name is a link into a folder that does not exist.
        {
            temp_dir folder;
            write_file(folder.file(c.input_name), input);
            std::string target = folder.file("missing/out");
            ASSERT_EQ(symlink(target.c_str(), folder.file(c.output_name).c_str()), 0);
            run_result run = run_program(c.program, {folder.path, c.answers});
            EXPECT_EQ(run.exit_status, 232) << c.what;
            EXPECT_EQ(run.errors,
                      error_stop(-24, cause(c, std::string("cannot create ") + c.output_name +
                                                   ": No such file or directory")))
                << c.what;
            EXPECT_FALSE(path_exists(folder.file("missing"))) << c.what;
            EXPECT_EQ(link_target(folder.file(c.output_name)), target) << c.what;
        }
        // The output name is a folder.
        {
            temp_dir folder;
            write_file(folder.file(c.input_name), input);
            ASSERT_EQ(mkdir(folder.file(c.output_name).c_str(), 0755), 0);
            write_file(folder.file(c.output_name) + "/kept", "kept");
            run_result run = run_program(c.program, {folder.path, c.answers});
            EXPECT_EQ(run.exit_status, 232) << c.what;
            EXPECT_EQ(run.errors, error_stop(-24, cause(c, std::string("cannot create ") +
                                                               c.output_name + ": Is a directory")))
                << c.what;
            EXPECT_EQ(read_file(folder.file(c.output_name) + "/kept"), "kept") << c.what;
        }
    }
}

// A FIFO in the place of the output: with nothing reading it the program stops at once, for
// waiting would hold it for good (Ctrl+C does not stop it); with a reader the conversion goes
// through it as into a file, also by the writer thread.
TEST(OutputFifo, WithoutAReaderStopsAtOnceAndWithOneIsWritten) {
    std::vector<conversion> all = conversions();
    for (const conversion& c : large_conversions()) all.push_back(c);
    for (const conversion& c : all) {
        std::string input = input_of(c);
        std::string complete = complete_output(c, input);
        {
            temp_dir folder;
            write_file(folder.file(c.input_name), input);
            ASSERT_EQ(mkfifo(folder.file(c.output_name).c_str(), 0644), 0);
            run_options options{folder.path, c.answers};
            options.timeout_seconds = 30;
            run_result run = run_program(c.program, options);
            EXPECT_FALSE(run.timed_out) << c.what;
            EXPECT_EQ(run.exit_status, 232) << c.what;
            EXPECT_EQ(run.errors,
                      error_stop(-24, cause(c, std::string("cannot open ") + c.output_name +
                                                   ": nothing is reading it (a FIFO without a "
                                                   "reader)")))
                << c.what;
            EXPECT_EQ(read_file(folder.file(c.input_name)), input) << c.what;
        }
        {
            temp_dir folder;
            write_file(folder.file(c.input_name), input);
            ASSERT_EQ(mkfifo(folder.file(c.output_name).c_str(), 0644), 0);
            // The reader copies what comes through the FIFO into a file.
            std::string script = std::string("cat ") + c.output_name + " > copied & " + c.program +
                                 " < answers; status=$?; wait; exit $status";
            write_file(folder.file("answers"), c.answers);
            run_options options{folder.path, ""};
            options.arguments = {"-c", script};
            run_result run = run_program("/bin/sh", options);
            EXPECT_EQ(run.exit_status, 0) << c.what << ": " << run.errors;
            EXPECT_EQ(read_file(folder.file("copied")), complete) << c.what;
        }
    }
}

// A screen that cannot be written (a full device, a closed standard output, a closed pipe) is
// given up; the conversion goes on and its file is complete. An error message that cannot be
// written does not change the stop.
TEST(ScreenCannotBeWritten, TheConversionGoesOn) {
    struct redirection {
        const char* what;
        const char* shell; // what the script does with the program's output
        bool stops;        // the input ends with the conversion's stop_line: an error stop
    };
    const redirection redirections[] = {
        {"standard output on /dev/full", ">/dev/full", false},
        {"standard output closed", ">&-", false},
        {"standard output a closed pipe", "| true", false},
        {"standard error on /dev/full", "2>/dev/full", true},
        {"standard error closed", "2>&-", true},
        {"standard output and error closed", ">&- 2>&-", true},
    };
    for (const conversion& c : conversions()) {
        std::string input = read_file(c.input_file);
        std::string complete = complete_output(c, input);
        // What the stop leaves with the standard streams as they are.
        std::string stopped;
        {
            temp_dir folder;
            write_file(folder.file(c.input_name), with_stop_line(c, input));
            run_result run = run_program(c.program, {folder.path, c.answers});
            EXPECT_EQ(run.exit_status, c.stop_number) << c.what;
            stopped = read_file(folder.file(c.output_name));
            // Everything before the stop's line, without the MAP file's closing lines.
            std::size_t closing = std::string(c.name) == "tri2brush" ? 7 : 0;
            EXPECT_TRUE(starts_with(stopped, complete.substr(0, complete.size() - closing)))
                << c.what;
        }
        for (const redirection& r : redirections) {
            temp_dir folder;
            std::string given = r.stops ? with_stop_line(c, input) : input;
            write_file(folder.file(c.input_name), given);
            // run_program starts a program as it is: a script puts its output elsewhere.
            std::string script = folder.file("redirect.sh");
            write_file(script, "#!/bin/sh\n" + std::string(c.program) + " " + r.shell + "\n");
            chmod(script.c_str(), 0755);
            run_result run = run_program(script, {folder.path, c.answers});
            std::string written = read_file(folder.file(c.output_name));
            EXPECT_EQ(run.exit_status, r.stops ? c.stop_number : 0) << c.what << ", " << r.what;
            if (r.stops) {
                EXPECT_EQ(written, stopped) << c.what << ", " << r.what;
            } else {
                EXPECT_EQ(written, complete) << c.what << ", " << r.what;
            }
        }
    }
}

// With standard output and error closed, the next files opened would take their numbers, and
// screen text and the error message would land in them. The console driver opens a file, prints
// to the screen and to the file, and stops.
TEST(ScreenCannotBeWritten, ClosedStandardStreamsAreNotTakenByFiles) {
    temp_dir folder;
    write_file(folder.file("driver_ops"), "open\n2\nout.txt\nline\non the screen\nput\n2\n"
                                          "in the file\nerror\n62\n");
    std::string script = folder.file("closed.sh");
    write_file(script, "#!/bin/sh\n" + std::string(CONSOLE_DRIVER_PATH) + " >&- 2>&-\n");
    chmod(script.c_str(), 0755);
    run_result run = run_program(script, {folder.path, ""});
    EXPECT_EQ(run.exit_status, 62);
    EXPECT_EQ(read_file(folder.file("out.txt")), "in the file");
}

} // namespace
