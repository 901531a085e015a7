// The nine coordinates of one triangle line, as the MAP writer asks for them.
#include <benchmark/benchmark.h>

#include <string>

#include "program_state.hpp"
#include "raw_lines.hpp"

static const std::string six_decimal_line = "-2995.288112 1234.567890 -42.000001 4095.999999 "
                                            "-0.500000 17.250000 -4096.000000 3.141593 2718.281828";
// The same nine values cut toward zero, so -0.500000 becomes a plain 0 and 4095.999999 becomes
// 4095.
static const std::string integer_line = "-2995 1234 -42 4095 0 17 -4096 3 2718";

static void coordinate_bench(benchmark::State& state, const std::string& line, bool keep) {
    // Both switches are global and outlast a benchmark, so each run sets them afresh before timing
    // starts.
    keep_decimals = keep;
    make_even = false;
    for (auto _ : state) {
        for (int n = 0; n < 9; n++) {
            double v = coordinate(line, n);
            benchmark::DoNotOptimize(v);
        }
    }
    // Rate plus invert yields seconds per coordinate: 1000 iterations make 9000 coordinates, and
    // 90 microseconds for them reports 10 ns.
    state.counters["per_coordinate"] = benchmark::Counter(
        double(state.iterations()) * 9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(coordinate_bench, six_decimal_rounded, six_decimal_line, false);
BENCHMARK_CAPTURE(coordinate_bench, integer_rounded, integer_line, false);
BENCHMARK_CAPTURE(coordinate_bench, six_decimal_kept, six_decimal_line, true);
