// The RK220G's shading correction of a scan's front lines: every line of the test chart's front,
// 2304 lines of 1728 pixels at 200 DPI (864 at 100 DPI), corrected in place through a model with
// rising levels and a different correction in every column and level. Beside it a memcpy of the
// same lines, for scale.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "drivers/rk220g/shading_correction.h"
#include "sim/scan/test_chart.h"

namespace {

using tolmarix::rk220g::ShadingModel;

std::unique_ptr<ShadingModel> Model() {
    auto m = std::make_unique<ShadingModel>();
    for (int k = 0; k < 16; ++k) {
        m->levels[k] = 20 + 14 * k;
        for (int c = 0; c < 1728; ++c) m->corrections[k][c] = (c * 7 + k * 3) % 21 - 10;
    }
    return m;
}

// The chart's front rows, each as wide as the device sends it at the resolution.
std::vector<uint8_t> Lines(int width) {
    const auto chart = tolmarix::sim::TestChart();
    const int step = 1728 / width;
    std::vector<uint8_t> lines(static_cast<size_t>(chart->front.height) * width);
    for (int y = 0; y < chart->front.height; ++y)
        for (int x = 0; x < width; ++x)
            lines[static_cast<size_t>(y) * width + x] = chart->front.at(x * step, y);
    return lines;
}

void CorrectScan(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    const int width = dpi == 100 ? 864 : 1728;
    const auto model = Model();
    const std::vector<uint8_t> scan = Lines(width);
    std::vector<uint8_t> lines(scan.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(lines.data(), scan.data(), scan.size());
        state.ResumeTiming();
        for (size_t at = 0; at < lines.size(); at += width)
            tolmarix::rk220g::RK220G_CorrectLine({lines.data() + at, static_cast<size_t>(width)},
                                                 dpi, *model);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scan.size()));
}

void MemcpyOfTheLines(benchmark::State& state) {
    const int width = state.range(0) == 100 ? 864 : 1728;
    const std::vector<uint8_t> scan = Lines(width);
    std::vector<uint8_t> copy(scan.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), scan.data(), scan.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scan.size()));
}

BENCHMARK(CorrectScan)->ArgName("dpi")->Arg(200)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyOfTheLines)->ArgName("dpi")->Arg(200)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
