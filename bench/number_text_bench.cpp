// Number text on the kinds of text a RAW or MAP file holds: the scan that tells a number and
// reads it, and the writing of a coordinate back as text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "number_text.hpp"

// The coordinate texts seen in real files: editor integers, exporter six-decimal fixed point,
// exponent forms as C libraries print them, and the hexadecimal forms.
static const std::vector<std::string> number_texts = {
    "64",           "-16",          "4096",   "-2995.288112", "1024.000000", "0.000001",
    "2.50448e-006", "-2.22045e-16", "1.5E+3", "$FF",          "&H1F",        "sky1",
};

static const std::vector<double> whole_values = {0, 64, -16, -2995, 4096, 123456};
static const std::vector<double> fractional_values = {-2995.288112, 1024.5,    0.5,
                                                      1.0 / 3,      -0.000001, 1e-7};

static void numeric_length_bench(benchmark::State& state) {
    const std::string& text = number_texts[state.range(0)];
    for (auto _ : state) {
        int length = numeric_length(text);
        benchmark::DoNotOptimize(length);
    }
    state.SetLabel(text);
}
BENCHMARK(numeric_length_bench)->DenseRange(0, int(number_texts.size()) - 1);

static void text_value_bench(benchmark::State& state) {
    const std::string& text = number_texts[state.range(0)];
    for (auto _ : state) {
        double value = text_value(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(text);
}
BENCHMARK(text_value_bench)->DenseRange(0, int(number_texts.size()) - 1);

// Both together, as the reader of a triangle line calls them on one field.
static void numeric_length_and_text_value_bench(benchmark::State& state) {
    const std::string& text = number_texts[state.range(0)];
    for (auto _ : state) {
        int length = numeric_length(text);
        double value = text_value(text);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(text);
}
BENCHMARK(numeric_length_and_text_value_bench)->DenseRange(0, int(number_texts.size()) - 1);

static void real_text_bench(benchmark::State& state, const std::vector<double>& values) {
    double value = values[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::string text = real_text(value);
        benchmark::DoNotOptimize(text);
    }
    char label[32];
    std::snprintf(label, sizeof label, "%.12g", value);
    state.SetLabel(label);
}
BENCHMARK_CAPTURE(real_text_bench, whole, whole_values)
    ->DenseRange(0, int(whole_values.size()) - 1);
BENCHMARK_CAPTURE(real_text_bench, fractional, fractional_values)
    ->DenseRange(0, int(fractional_values.size()) - 1);
