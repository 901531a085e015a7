// RAW -> MAP -> RAW through both programs: the triangles come back, each group with triangles
// as one brush under a counter name, the triangles before the first name line too.
#include "brush2tri_run.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

// A coordinate n/8 in the shortest text, as tri2brush writes a real.
std::string eighths_text(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", n / 8.0);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

struct generated {
    std::string raw;      // the RAW file given to tri2brush
    std::string expected; // the RAW file brush2tri gives back
};

// Groups of triangles under names, some empty, with comment lines among them, and a few
// triangles before the first name line.
generated generate(unsigned seed, bool decimals) {
    std::mt19937 random(seed);
    auto coordinate = [&]() {
        int n = static_cast<int>(random() % 65536) - 32768;
        return decimals ? eighths_text(n) : std::to_string(n / 8);
    };
    auto triangle = [&]() {
        std::string line;
        for (int k = 0; k < 9; ++k) line += (k ? " " : "") + coordinate();
        return line;
    };
    generated g;
    // Triangles before the first name line stand in a brush of their own.
    std::string first = triangle();
    g.raw += first + "\r\n" + "made before any name\r\n";
    g.expected += "Brush0\r\n" + first + "\r\n";
    int brushes = 1;
    for (int group = 0; group < 60; ++group) {
        g.raw += (group % 17 == 5 ? std::string() : "Group" + std::to_string(group)) + "\r\n";
        int triangles = static_cast<int>(random() % 6); // 0: a brush without plane lines
        if (triangles > 0) g.expected += "Brush" + std::to_string(brushes++) + "\r\n";
        for (int t = 0; t < triangles; ++t) {
            std::string line = triangle();
            g.raw += line + "\r\n";
            g.expected += line + "\r\n";
            if (random() % 4 == 0) g.raw += "a comment line\r\n";
        }
    }
    return g;
}

void check_round_trip(const generated& g, const std::string& answers) {
    temp_dir dir;
    write_file(dir.file("SCENE.RAW"), g.raw);
    run_result there = run_program(tri2brush_program, {dir.path, answers});
    ASSERT_EQ(there.exit_status, 0) << there.errors;
    std::filesystem::remove(dir.file("SCENE.RAW"));
    run_result back = run_program(brush2tri_program, {dir.path, "SCENE\n"});
    EXPECT_EQ(back.exit_status, 0);
    EXPECT_EQ(back.errors, "");
    EXPECT_EQ(visible_bytes(read_file(dir.file("SCENE.RAW"))), visible_bytes(g.expected));
}

TEST(round_trip, whole_numbers) {
    for (unsigned seed : {1u, 2u, 3u}) check_round_trip(generate(seed, false), "SCENE\nN\nN\n");
}

TEST(round_trip, decimals_kept) {
    for (unsigned seed : {4u, 5u, 6u}) check_round_trip(generate(seed, true), "SCENE\nN\nY\n");
}

// The worked example: tri2brush makes examples/ROOM.MAP of it, byte for byte, and brush2tri
// gives the triangles back under counter names.
TEST(round_trip, the_worked_example) {
    temp_dir dir;
    write_file(dir.file("ROOM.RAW"),
               crlf_lines({"Floor", "0 0 0 64 0 0 64 64 0", "-16 8 0 48 8 0 48 72 0",
                           "made by hand", "Wall", "0 64 0 64 64 0 64 64 32"}));
    run_result there = run_program(tri2brush_program, {dir.path, "ROOM\nN\nN\n"});
    ASSERT_EQ(there.exit_status, 0) << there.errors;
    EXPECT_EQ(visible_bytes(read_file(dir.file("ROOM.MAP"))),
              visible_bytes(read_file(std::string(examples_dir) + "/ROOM.MAP")));
    std::filesystem::remove(dir.file("ROOM.RAW"));
    run_result back = run_program(brush2tri_program, {dir.path, "ROOM\n"});
    EXPECT_EQ(back.exit_status, 0);
    EXPECT_EQ(back.errors, "");
    EXPECT_EQ(read_file(dir.file("ROOM.RAW")),
              crlf_lines({"Brush0", "0 0 0 64 0 0 64 64 0", "-16 8 0 48 8 0 48 72 0", "Brush1",
                          "0 64 0 64 64 0 64 64 32"}));
}

} // namespace
