// The plane lines of tri2brush as the conversion makes them from the lines real RAW files hold:
// each fast path on its own, the writer's fast path as the conversion loop calls it first for
// every line, and the rule path for the lines the fast paths turn away.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "brush_shape.hpp"
#include "channels.hpp"
#include "channels_internal.hpp"
#include "field_text.hpp"
#include "map_writer.hpp"
#include "plane_text.hpp"
#include "plane_text_internal.hpp"
#include "program_state.hpp"

namespace {

// Whole numbers in -4096..4096, as bench_input's rawint case writes them.
const std::vector<std::string> whole_lines = {
    "-2995 1234 -42 4095 0 17 -4096 3 2718",
    "812 -3321 77 -1024 2048 -5 16 -917 3980",
    "-64 -64 128 4000 -3999 1 0 0 -1",
};
// Six decimals in -4096..4096, as bench_input's raw6 case writes them.
const std::vector<std::string> six_decimal_lines = {
    "-2995.288112 1234.567890 -42.000001 4095.999999 -0.500000 17.250000 -4096.000000 3.141593 "
    "2718.281828",
    "812.000500 -3321.118734 77.700000 -1024.062500 2048.499999 -5.500001 16.000000 -917.333333 "
    "3980.900101",
};
// Small values with six decimals, as a Blender-style exporter writes a model.
const std::vector<std::string> model_lines = {
    "0.144773 0.521976 -0.369613 0.000000 0.498178 -0.278300 0.000000 0.450505 -0.365256",
    "0.108530 1.455653 -0.355331 0.114572 1.478219 -0.524305 0.000000 1.491224 -0.361320",
};
// Two spaces between the corners, as POV-Lab writes them: no fast path takes such a line.
const std::vector<std::string> spaced_lines = {
    "-3.52 -4.19 -5.08  -3.91 -6.21 -5.08   -3.4 -6.21 -7.01",
    "-3.4 -6.21 -7.01  -3.07 -4.19 -6.82  -3.52 -4.19 -5.08",
};

// The line in storage with the slack the fast paths read after it, as the writer puts it.
std::vector<char> padded(const std::string& line) {
    std::vector<char> storage(line.size() + line_slack, ' ');
    line.copy(storage.data(), line.size());
    return storage;
}

void count_lines(benchmark::State& state) {
    state.counters["per_line"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

enum class fast_path { whole_number, fixed_point };

// One fast path on each line in turn, the line padded as the writer pads it.
void fast_path_bench(benchmark::State& state, const std::vector<std::string>& lines,
                     fast_path which, bool even, bool keep) {
    std::vector<std::vector<char>> storage;
    for (const std::string& line : lines) storage.push_back(padded(line));
    std::vector<char> out(fixed_point_plane_room);
    coordinate_digits digits;
    std::size_t n = 0;
    for (auto _ : state) {
        std::string_view line(storage[n].data(), lines[n].size());
        char* end = which == fast_path::whole_number
                        ? whole_number_plane_text(line, out.data(), even, digits)
                        : fixed_point_plane_text(line, out.data(), even, keep, digits);
        benchmark::DoNotOptimize(end);
        benchmark::DoNotOptimize(digits);
        n = n + 1 == lines.size() ? 0 : n + 1;
    }
    count_lines(state);
}

// The plane line of each line written to an open brush of a MAP file that goes nowhere, by
// write_plane_fast where a fast path takes the line, else by write_plane, as the conversion
// loop does: the padded copy, the fast path, the end of the line, the plane's shape and the output
// buffer. The brush starts anew every sixty planes, as bench_input's groups do.
void plane_writer_bench(benchmark::State& state, const std::vector<std::string>& lines, bool keep) {
    make_even = false;
    keep_decimals = keep;
    open_output(output_channel, "/dev/null");
    map_writer_state.brush_open = true;
    clear_brush_shape(map_writer_state.open_brush, open_brush_store);
    std::size_t n = 0;
    int planes = 0;
    for (auto _ : state) {
        if (!write_plane_fast(lines[n])) write_plane(lines[n]);
        n = n + 1 == lines.size() ? 0 : n + 1;
        if (++planes == 60) {
            clear_brush_shape(map_writer_state.open_brush, open_brush_store);
            planes = 0;
        }
    }
    close_all();
    map_writer_state.brush_open = false;
    keep_decimals = false;
    count_lines(state);
}

} // namespace

BENCHMARK_CAPTURE(fast_path_bench, whole_numbers, whole_lines, fast_path::whole_number, false,
                  false);
BENCHMARK_CAPTURE(fast_path_bench, whole_numbers_made_even, whole_lines, fast_path::whole_number,
                  true, false);
BENCHMARK_CAPTURE(fast_path_bench, six_decimals_rounded, six_decimal_lines, fast_path::fixed_point,
                  false, false);
BENCHMARK_CAPTURE(fast_path_bench, six_decimals_kept, six_decimal_lines, fast_path::fixed_point,
                  false, true);
BENCHMARK_CAPTURE(fast_path_bench, model_rounded, model_lines, fast_path::fixed_point, false,
                  false);
BENCHMARK_CAPTURE(plane_writer_bench, whole_numbers, whole_lines, false);
BENCHMARK_CAPTURE(plane_writer_bench, six_decimals_rounded, six_decimal_lines, false);
BENCHMARK_CAPTURE(plane_writer_bench, six_decimals_kept, six_decimal_lines, true);
BENCHMARK_CAPTURE(plane_writer_bench, model_kept, model_lines, true);
BENCHMARK_CAPTURE(plane_writer_bench, spaced_by_rule, spaced_lines, false);
