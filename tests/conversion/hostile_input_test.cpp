// Input files made to hurt: NUL bytes, random bytes, endless digits and exponents, deep runs of
// braces, and a gigabyte without a line end. Each run ends as the rules say, in bounded time and
// with flat memory, and a run stopped at its last line leaves the start of what the same file
// with its lines ended gives.
#include "program_run.hpp"
#include "test_files.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct converter {
    const char* name;
    const char* program;
    const char* input_name;
    const char* answers;
    const char* output_name;
    // Appended to an input that stops at its last line, this ends every line: a RAW line needs
    // its LF; a MAP "{" line also needs a line after it to look at.
    const char* line_ends;
};

const converter tri2brush{"tri2brush",        tri2brush_program, "room.raw",
                          "room.raw\nn\ny\n", "room.map",        "\n"};
const converter brush2tri{"brush2tri",  brush2tri_program, "room.map",
                          "room.map\n", "room.raw",        "\n\n"};

struct conversion_result {
    run_result run;
    std::string output;
    bool output_exists;
};

conversion_result convert(const converter& c, const std::string& input) {
    temp_dir folder;
    write_file(folder.file(c.input_name), input);
    run_options options{folder.path, c.answers};
    options.timeout_seconds = 60;
    conversion_result result;
    result.run = run_program(c.program, options);
    result.output_exists = path_exists(folder.file(c.output_name));
    if (result.output_exists) result.output = read_file(folder.file(c.output_name));
    return result;
}

std::string error_message(int number) {
    char text[40];
    std::snprintf(text, sizeof text, "VORTALINE Runtime Error %c%03d", number < 0 ? '-' : ' ',
                  number < 0 ? -number : number);
    return text;
}

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

std::size_t count(std::string_view text, std::string_view part);

// Runs the input and checks how it ended: in time, with one of the allowed statuses and its
// message and cause line, and, after a stop at the last line, with an output that the same
// input with its lines ended continues. Gives the result for further checks.
conversion_result check_run(const converter& c, const std::string& what, const std::string& input,
                            std::vector<int> allowed) {
    conversion_result result = convert(c, input);
    const run_result& run = result.run;
    std::string label = std::string(c.name) + ", " + what;
    EXPECT_FALSE(run.timed_out) << label;
    EXPECT_EQ(run.signal, 0) << label;
    bool expected = false;
    for (int status : allowed) expected |= run.exit_status == (status & 0xFF);
    EXPECT_TRUE(expected) << label << ": exit status " << run.exit_status << ", " << run.errors;
    if (run.exit_status == 0) {
        // Warnings, if any, one line each.
        EXPECT_TRUE(only_warnings(run.errors, c.input_name)) << label << run.errors;
    } else {
        // The message, then one line that names the program and the input.
        int number = run.exit_status > 127 ? run.exit_status - 256 : run.exit_status;
        std::string start = error_message(number) + "\n" + c.name + ": " + c.input_name;
        EXPECT_TRUE(starts_with(run.errors, start)) << label << ": " << run.errors;
        EXPECT_EQ(count(run.errors, "\n"), 2u) << label << ": " << run.errors;
        EXPECT_TRUE(run.errors.ends_with("\n")) << label;
    }
    if (run.exit_status == 62) {
        conversion_result ended = convert(c, input + c.line_ends);
        EXPECT_NE(ended.run.exit_status, 62) << label << ", lines ended";
        EXPECT_TRUE(starts_with(ended.output, result.output))
            << label << ": the output is no start of the output with the lines ended";
    }
    return result;
}

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++n;
    return n;
}

std::string repeated(std::string_view part, int times) {
    std::string text;
    text.reserve(part.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

std::string random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Random lines made of the bytes that steer the two programs.
std::string random_lines(std::size_t size, unsigned seed) {
    static const char steering[] = "{}()/ 0123456789.-+eE$&%\r\n\t\x1a\nBRUSH NAME";
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = steering[random() % (sizeof steering - 1)];
    return bytes;
}

// ---- contents ----

TEST(HostileInput, NulBytes) {
    std::string nuls(100000, '\0');
    // 100,000 is 383 pieces of 261 bytes and 37 bytes more, with no line end after them: the
    // last line the file ends inside.
    conversion_result raw = check_run(tri2brush, "NUL bytes", nuls, {0});
    // Each piece is a line cut at its first NUL: an empty name line, whose group has no
    // triangle and leaves its name comment alone.
    EXPECT_EQ(count(raw.output, "// Brush name -- '' //"), 384u);
    check_run(brush2tri, "NUL bytes", nuls, {0});
    check_run(tri2brush, "NUL lines", repeated(std::string("\0\0\0\n", 4), 1000), {0});
    // Each line is "{" once cut at its NUL: the last one finds no line to look at.
    check_run(brush2tri, "NUL lines", repeated(std::string("{\0(\n", 4), 1000), {62});
}

TEST(HostileInput, RandomBytes) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::string what = "random bytes " + std::to_string(seed);
        check_run(tri2brush, what, random_bytes(1 << 20, seed), {0, 62, 2});
        check_run(brush2tri, what, random_bytes(1 << 20, seed), {0, 62});
        what = "random lines " + std::to_string(seed);
        check_run(tri2brush, what, random_lines(1 << 20, seed), {0, 62, 2});
        check_run(brush2tri, what, random_lines(1 << 20, seed), {0, 62});
    }
}

TEST(HostileInput, LinesOfTenThousandDigits) {
    std::string digits = repeated(std::string(10000, '9') + "\n", 20);
    // Each line comes in 39 pieces (38 of 261 digits and one of 82), each a triangle line.
    conversion_result raw = check_run(tri2brush, "10,000 digits", digits, {0});
    EXPECT_EQ(count(raw.output, " sky1 0 0 0 1.000000 1.000000\r\n"), 20u * 39u);
    EXPECT_EQ(count(raw.output, "( 1.0E+261 0 0 )"), 20u * 38u);
    conversion_result map = check_run(brush2tri, "10,000 digits", digits, {0});
    EXPECT_EQ(map.output, "");
}

TEST(HostileInput, ExponentsOfAThousandDigits) {
    // An exponent whose digits pass 1000 makes the piece no number; one of zeros is 0; the
    // pieces after the first are digits of their own.
    std::string nines = "1E" + std::string(1000, '9') + " 2 3 4 5 6 7 8 9\n";
    check_run(tri2brush, "exponent of nines", nines, {0});
    std::string zeros = "1E-" + std::string(997, '0') + "5\n";
    conversion_result raw = check_run(tri2brush, "exponent of zeros", zeros, {0});
    EXPECT_TRUE(raw.output.find("( 1 0 0 ) ( 0 0 0 ) ( 0 0 0 )") != std::string::npos);
    check_run(brush2tri, "exponent of nines", nines, {0});
}

TEST(HostileInput, ANumberTooLargeStopsInsideItsPlaneLine) {
    conversion_result raw = check_run(tri2brush, "1E400", "floor\n1 2 3 4 1E400 6 7 8 9\n", {2});
    EXPECT_TRUE(raw.output.ends_with("( 1 2 3 ) ( 4 ")) << visible_bytes(raw.output);
}

TEST(HostileInput, DeepRunsOfBraces) {
    std::string braces = repeated("{\n", 100000);
    // Every "{" looks at the next line, a "{" again: an entity, and the next "{" is read in its
    // own turn. Nothing nests, nothing is written, and the last "{" finds no line to look at.
    conversion_result all = check_run(brush2tri, "100,000 { lines", braces, {62});
    EXPECT_TRUE(all.output_exists);
    EXPECT_EQ(all.output, "");
    // Braces and key lines in turn: every "{" opens an entity, and the file ends cleanly.
    conversion_result entities =
        check_run(brush2tri, "100,000 entities", repeated("{\n\"k\" \"v\"\n", 100000), {0});
    EXPECT_EQ(entities.output, "");
    // Brushes opened inside brushes, never closed: one name line for each, always the same.
    conversion_result nested = check_run(
        brush2tri, "nested brushes", repeated("{\n( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) t\n", 100000), {0});
    EXPECT_EQ(count(nested.output, "Brush0\r\n"), 100000u);
    EXPECT_EQ(count(nested.output, "\r\n"), 200000u);
    // For tri2brush a "{" line is a name: a name comment each, and no brush, as no group has a
    // triangle.
    conversion_result raw = check_run(tri2brush, "100,000 { lines", braces, {0});
    EXPECT_EQ(count(raw.output, "// Brush name -- '{' //"), 100000u);
    check_run(brush2tri, "closing braces", repeated("}\n", 100000), {0});
}

TEST(HostileInput, ControlBytesAtTheEnd) {
    check_run(tri2brush, "a lone Ctrl+Z", "\x1a", {62});
    check_run(tri2brush, "a line and a Ctrl+Z", "a\n\x1a", {0});
    check_run(tri2brush, "CR only", std::string(100000, '\r') + "\n", {0});
    // The NUL is a last line without a line end, empty once cut at the NUL.
    check_run(brush2tri, "a NUL after the last line end", "{\n(\n}\n" + std::string(1, '\0'), {0});
}

// ---- a gigabyte without a line end ----

// The optimised programs: the sanitizers' own bookkeeping would hide what the program holds.
std::string optimised(const char* name) {
    std::string root = fixture_dir;
    root = root.substr(0, root.rfind("/tests/"));
    std::string path = root + "/build/" + name;
    return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

struct measured_run {
    int exit_status = -1;
    long peak_kib = -1;
    std::string errors;
};

// Runs program in folder with standard input from the answers, and measures its peak memory.
measured_run run_measured(const std::string& program, const std::string& folder,
                          const std::string& answers) {
    measured_run result;
    std::string answers_file = folder + "/.answers", errors_file = folder + "/.errors";
    write_file(answers_file, answers);
    pid_t child = fork();
    if (child == 0) {
        int in = open(answers_file.c_str(), O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        int err = open(errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return result;
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    result.peak_kib = usage.ru_maxrss;
    result.errors = read_file(errors_file);
    return result;
}

// Writes size bytes of byte to path in large blocks.
bool write_filled(const std::string& path, std::size_t size, char byte) {
    std::string block(1 << 20, byte);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        std::size_t part = std::min(block.size(), size - done);
        ssize_t put = write(fd, block.data(), part);
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
    }
    return close(fd) == 0 && done == size;
}

TEST(HostileInput, AGigabyteWithoutALineEndKeepsMemoryFlat) {
    std::string tri = optimised("tri2brush"), brush = optimised("brush2tri");
    if (tri.empty() || brush.empty()) GTEST_SKIP() << "the optimised programs are not built";
    temp_dir folder;
    const std::size_t gigabyte = std::size_t{1} << 30;
    struct statvfs space {};
    if (statvfs(folder.path.c_str(), &space) != 0 ||
        static_cast<double>(space.f_bavail) * static_cast<double>(space.f_frsize) <
            1.5 * static_cast<double>(gigabyte))
        GTEST_SKIP() << "less than 1.5 GB free in " << folder.path;
    // Zero digits: for tri2brush every 261-byte piece is a triangle line, for brush2tri a line
    // passed over. The MAP goes to /dev/null. 2^30 is 91 bytes past a whole piece, the last
    // line, which the file ends inside: both read everything and end normally. A megabyte of
    // the same shows what the programs hold anyway. The RAW input and the MAP input are one
    // file under two names.
    std::string big = folder.file("big"), small = folder.file("small");
    for (const std::string& base : {big, small}) {
        ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((base + "/raw").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((base + "/map").c_str(), 0755), 0);
        ASSERT_TRUE(write_filled(base + "/raw/room.raw", base == big ? gigabyte : 1 << 20, '0'));
        ASSERT_EQ(link((base + "/raw/room.raw").c_str(), (base + "/map/room.map").c_str()), 0);
        ASSERT_EQ(symlink("/dev/null", (base + "/raw/room.map").c_str()), 0);
    }
    measured_run tri_small = run_measured(tri, small + "/raw", "room.raw\nn\nn\n");
    measured_run brush_small = run_measured(brush, small + "/map", "room.map\n");
    measured_run tri_big = run_measured(tri, big + "/raw", "room.raw\nn\nn\n");
    measured_run brush_big = run_measured(brush, big + "/map", "room.map\n");
    for (const measured_run* run : {&tri_small, &brush_small, &tri_big, &brush_big}) {
        EXPECT_EQ(run->exit_status, 0);
        // The pieces of the one line are triangles of one number: warnings, counted in flat
        // memory too.
        EXPECT_TRUE(only_warnings(run->errors,
                                  run == &tri_small || run == &tri_big ? "room.raw" : "room.map"))
            << run->errors;
    }
    EXPECT_EQ(brush_big.errors, nothing_written_warning("room.map"));
    std::printf("peak memory: tri2brush %ld KiB for 1 MB, %ld KiB for 1 GB; brush2tri %ld KiB "
                "for 1 MB, %ld KiB for 1 GB\n",
                tri_small.peak_kib, tri_big.peak_kib, brush_small.peak_kib, brush_big.peak_kib);
    EXPECT_LE(tri_big.peak_kib, tri_small.peak_kib + 1024)
        << "tri2brush: " << tri_small.peak_kib << " KiB for 1 MB, " << tri_big.peak_kib
        << " KiB for 1 GB";
    EXPECT_LE(brush_big.peak_kib, brush_small.peak_kib + 1024)
        << "brush2tri: " << brush_small.peak_kib << " KiB for 1 MB, " << brush_big.peak_kib
        << " KiB for 1 GB";
}

// ---- valgrind on a sample, with the optimised programs ----

TEST(HostileInput, ValgrindFindsNothing) {
    if (system("valgrind --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "valgrind is missing";
    std::string tri = optimised("tri2brush"), brush = optimised("brush2tri");
    if (tri.empty() || brush.empty()) GTEST_SKIP() << "the optimised programs are not built";
    struct sample {
        const char* what;
        std::string input;
    };
    const sample samples[] = {
        {"NUL bytes", std::string(20000, '\0')},
        {"random bytes", random_bytes(100000, 7)},
        {"random lines", random_lines(100000, 7)},
        {"digits", repeated(std::string(3000, '7') + "\n", 5)},
        {"braces", repeated("{\n", 1001)},
        {"corpus RAW", read_file(std::string(corpus_dir) + "/raw/povlab_KNIGHT.RAW")},
        {"corpus MAP", read_file(std::string(corpus_dir) + "/map/hl_valve220_hl_currents.map")},
    };
    for (const sample& s : samples) {
        for (const converter* c : {&tri2brush, &brush2tri}) {
            temp_dir folder;
            write_file(folder.file(c->input_name), s.input);
            // run_program starts a program without arguments: a script gives valgrind its own.
            std::string script = folder.file("valgrind.sh");
            write_file(script, "#!/bin/sh\nexec valgrind -q --error-exitcode=1 " +
                                   (c == &tri2brush ? tri : brush) + "\n");
            chmod(script.c_str(), 0755);
            run_options options{folder.path, c->answers};
            options.timeout_seconds = 300;
            run_result run = run_program(script, options);
            EXPECT_NE(run.exit_status, 1) << c->name << ", " << s.what << ": " << run.errors;
            EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 62 || run.exit_status == 2)
                << c->name << ", " << s.what << ": " << run.exit_status;
            EXPECT_EQ(run.errors.find("=="), std::string::npos) << c->name << ", " << s.what;
        }
    }
}

} // namespace
