// The RK220G's shading correction of a scan's front lines: every line of the test chart's front,
// 2304 lines of 1728 pixels at 200 DPI (864 at 100 DPI), corrected in place through a model with
// rising levels and a different correction in every column and level; and the same lines of
// noise, every pixel random, the slowest input for the vector path, which tries every level on
// 32 pixels whose greys span them all. Beside them a memcpy of the same lines, and the table's
// making, which happens once whenever the model is set. Before the timing, the correction is
// compared with its earlier form on random lines and models.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/reference/shading_reference.h"
#include "bench/reference_check.h"
#include "drivers/rk220g/shading_correction.h"
#include "sim/scan/test_chart.h"

namespace {

using tolmarix::rk220g::ShadingLineTable;
using tolmarix::rk220g::ShadingModel;

std::unique_ptr<ShadingModel> Model() {
    auto m = std::make_unique<ShadingModel>();
    for (int k = 0; k < 16; ++k) {
        m->levels[k] = 20 + 14 * k;
        for (int c = 0; c < 1728; ++c) m->corrections[k][c] = (c * 7 + k * 3) % 21 - 10;
    }
    return m;
}

std::unique_ptr<ShadingLineTable> TableOf(const ShadingModel& model) {
    auto table = std::make_unique<ShadingLineTable>();
    tolmarix::rk220g::BuildShadingLineTable(model, *table);
    return table;
}

// Levels rising and in any order, below 0 and above 255; corrections small and beyond a byte.
void CompareCorrection() {
    std::mt19937 random(4);
    auto model = std::make_unique<ShadingModel>();
    for (int n = 0; n < 40; ++n) {
        for (int k = 0; k < 16; ++k) {
            model->levels[k] = n % 4 == 0 ? 5 + 16 * k : static_cast<int32_t>(random() % 320) - 30;
            const int32_t spread = n % 2 == 0 ? 40 : 600;
            for (int32_t& d : model->corrections[k])
                d = static_cast<int32_t>(random() % (2 * spread + 1)) - spread;
        }
        const auto table = TableOf(*model);
        for (const int resolution : {200, 158, 100, 150}) {
            const auto line = tolmarix::bench::RandomBytes(1728, random());
            auto ours = line, theirs = line;
            tolmarix::rk220g::RK220G_CorrectLine(ours, resolution, *table);
            tolmarix::reference::CorrectLine(theirs, resolution, *model);
            tolmarix::bench::Require(ours == theirs, "model " + std::to_string(n) + " at " +
                                                         std::to_string(resolution) + " DPI");
        }
    }
}
const tolmarix::bench::CheckedAgainstReference kChecked("shading correction", CompareCorrection);

// The chart's front rows, each as wide as the device sends it at the resolution; or as many
// rows of noise.
std::vector<uint8_t> Lines(int width, bool noise = false) {
    const auto chart = tolmarix::sim::TestChart();
    const int step = 1728 / width;
    std::vector<uint8_t> lines(static_cast<size_t>(chart->front.height) * width);
    if (noise) return tolmarix::bench::RandomBytes(lines.size(), 8);
    for (int y = 0; y < chart->front.height; ++y)
        for (int x = 0; x < width; ++x)
            lines[static_cast<size_t>(y) * width + x] = chart->front.at(x * step, y);
    return lines;
}

void CorrectScan(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    const int width = dpi == 100 ? 864 : 1728;
    const auto table = TableOf(*Model());
    const bool noise = state.range(1) != 0;
    const std::vector<uint8_t> scan = Lines(width, noise);
    std::vector<uint8_t> lines(scan.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(lines.data(), scan.data(), scan.size());
        state.ResumeTiming();
        for (size_t at = 0; at < lines.size(); at += width)
            tolmarix::rk220g::RK220G_CorrectLine({lines.data() + at, static_cast<size_t>(width)},
                                                 dpi, *table);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetLabel(noise ? "noise" : "test chart");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scan.size()));
}

void MemcpyOfTheLines(benchmark::State& state) {
    const int width = state.range(0) == 100 ? 864 : 1728;
    tolmarix::bench::MemcpyOf(state, Lines(width).size());
}

// Once per load of the model from the device.
void BuildTable(benchmark::State& state) {
    const auto model = Model();
    auto table = std::make_unique<ShadingLineTable>();
    for (auto _ : state) {
        tolmarix::rk220g::BuildShadingLineTable(*model, *table);
        benchmark::DoNotOptimize(table.get());
    }
}

BENCHMARK(CorrectScan)
    ->ArgNames({"dpi", "noise"})
    ->ArgsProduct({{200, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyOfTheLines)->ArgName("dpi")->Arg(200)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildTable)->Unit(benchmark::kMicrosecond);

}  // namespace
