// tri2brush's time is linear in the length of its input for brushes of a given size: the same
// brushes, closed and convex, open, not convex and of more planes than are kept, four times over
// cost four times the instructions, as callgrind counts them (not seconds: the count is the same
// however busy the machine is). Each brush's judgement is bounded by its own planes and corners,
// and nothing a brush leaves behind makes the next one dearer.
#include "meshes.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// One block of brushes, the same every time.
std::string block() {
    std::mt19937_64 random(29);
    std::string raw;
    for (int i = 0; i < 40; ++i) {
        raw += "Cube\r\n" + raw_lines_of(cube({64 * i, 0, 0}, 64));
        raw += "Pillar\r\n" + raw_lines_of(cylinder(32, 1000, 256, {64 * i, 0, 0}));
        raw += "Pair\r\n" + raw_lines_of(cube({0, 0, 0}, 64)) + raw_lines_of(cube({100, 0, 0}, 64));
        raw += "Scrap\r\n";
        for (int t = 0; t < 60; ++t) {
            for (int k = 0; k < 9; ++k)
                raw += (k ? " " : "") + std::to_string(static_cast<int>(random() % 8193) - 4096);
            raw += "\r\n";
        }
    }
    raw += "Hall\r\n" + raw_lines_of(parabola_prism(100, 64));
    raw += "Big\r\n" + raw_lines_of(parabola_prism(513, 64));
    return raw;
}

// The instructions callgrind counts for a run of tri2brush on copies of the block.
long long instructions(const std::string& valgrind, int copies) {
    temp_dir dir;
    std::string one = block(), raw = copies == 0 ? "Floor\r\n" : "";
    for (int i = 0; i < copies; ++i) raw += one;
    write_file(dir.file("ROOM.RAW"), raw);
    run_result run =
        run_program(valgrind, {dir.path,
                               "ROOM\nN\nN\n",
                               600,
                               -1,
                               {"--tool=callgrind", "--callgrind-out-file=" + dir.file("counts"),
                                tri2brush_plain_program}});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    std::istringstream counts(read_file(dir.file("counts")));
    for (std::string line; std::getline(counts, line);)
        if (line.starts_with("summary: ") || line.starts_with("totals: "))
            return std::stoll(line.substr(line.find(' ') + 1));
    ADD_FAILURE() << "no totals in callgrind's output";
    return 0;
}

TEST(instructions, grow_with_the_input_as_its_length_does) {
    std::string valgrind = program_on_path("valgrind");
    if (valgrind.empty()) GTEST_SKIP() << "valgrind is not installed; ./run test installs it";
    // The blocks that make a MiB, and four times as many; and what any run costs, a run of one
    // name line: starting the program (the dynamic linker's work is most of it) and ending it.
    auto copies = static_cast<int>(((std::size_t{1} << 20) + block().size() - 1) / block().size());
    long long start = instructions(valgrind, 0);
    long long one = instructions(valgrind, copies), four = instructions(valgrind, 4 * copies);
    double ratio = static_cast<double>(four - start) / static_cast<double>(one - start);
    std::printf("instructions: %lld for a name line, %lld for %d blocks (%zu bytes), %lld for %d; "
                "ratio of the lines' %.4f\n",
                start, one, copies, copies * block().size(), four, 4 * copies, ratio);
    EXPECT_GT(ratio, 3.98);
    EXPECT_LT(ratio, 4.02);
}

} // namespace
