// One plane line of an editor's MAP file turned into the text of a RAW triangle line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "plane_to_triangle.hpp"

static const std::vector<std::string> plane_lines = {
    // A level editor's integer box plane.
    "( -1248 -768 48 ) ( -1248 -767 48 ) ( -1248 -768 49 ) narrow 64 0 0 1 1",
    // The older editor layout with six-decimal scales.
    "( 448 -320 64 ) ( 448 -384 64 ) ( 448 -384 0 ) SLIPBOTSD 0 0 90 -1.000000 1.000000",
    // A rotated plane with long fractional coordinates.
    "( -1052.2932 -333.33334 64 ) ( -1052.2932 -333.33334 65 ) ( -1051.2932 -332.5 64 ) "
    "wizmet1_2 0 0 0 1 1",
};

static void plane_to_triangle_bench(benchmark::State& state) {
    const std::string& line = plane_lines[state.range(0)];
    for (auto _ : state) {
        auto triangle = plane_to_triangle(line);
        benchmark::DoNotOptimize(triangle);
    }
    state.SetLabel(line.substr(0, 24) + "...");
}
BENCHMARK(plane_to_triangle_bench)->DenseRange(0, int(plane_lines.size()) - 1);
