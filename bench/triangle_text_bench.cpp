// The triangle lines of brush2tri as the conversion makes them from the plane lines level
// editors write: the triangle text in the output buffer's room, and the whole writer with its
// line end, on a RAW file that goes nowhere.
#include "channels.hpp"
#include "channels_internal.hpp"
#include "plane_to_triangle.hpp"
#include "program_state.hpp"
#include "triangle_text.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> plane_lines = {
    // An editor's box plane on the 16-unit grid, as bench_input's map case writes it.
    "( -1248 -768 48 ) ( -1248 -767 48 ) ( -1248 -768 49 ) narrow 64 0 0 1 1",
    // The older editor layout with six-decimal scales.
    "( 448 -320 64 ) ( 448 -384 64 ) ( 448 -384 0 ) SLIPBOTSD 0 0 90 -1.000000 1.000000",
    // Valve 220 texture axes after the points.
    "( 512 384 512 ) ( 512 128 512 ) ( 0 384 512 ) city4_7 [ 0 1 0 0 ] [ 1 0 0 0 ] -0 1 1",
    // A rotated plane with long fractional coordinates.
    "( -1052.2932 -333.33334 64 ) ( -1052.2932 -333.33334 65 ) ( -1051.2932 -332.5 64 ) "
    "wizmet1_2 0 0 0 1 1",
};

void count_lines(benchmark::State& state, const std::string& line) {
    state.SetLabel(line.substr(0, 24) + "...");
    state.counters["per_line"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The text of the line in room as large as the output buffer lends, as write_triangle makes it.
void triangle_text_bench(benchmark::State& state) {
    const std::string& line = plane_lines[state.range(0)];
    std::vector<char> room(output_room_size);
    for (auto _ : state) {
        char* end = triangle_text_at(line, room.data());
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    count_lines(state, line);
}

// The triangle line written to the RAW file: the text made in place in the channel's buffer,
// its line end, the count, and the buffer written out when it fills.
void write_triangle_bench(benchmark::State& state) {
    const std::string& line = plane_lines[state.range(0)];
    open_output(output_channel, "/dev/null");
    for (auto _ : state) write_triangle(line);
    close_all();
    count_lines(state, line);
}

} // namespace

BENCHMARK(triangle_text_bench)->DenseRange(0, int(plane_lines.size()) - 1);
BENCHMARK(write_triangle_bench)->DenseRange(0, int(plane_lines.size()) - 1);
