// The colour driver's own work on a sheet-sized scan, 1728 columns and 2200 lines: the planes of
// a two-plane mode separated into two records at 8, 4 and 1 bits and of a one-plane mode into
// one, and the three-colour image assembled from two planes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "api/scan_image.h"
#include "drivers/rk220k/colour_planes.h"
#include "drivers/rk220k/three_colour.h"

namespace {

using tolmarix::rk220k::ColourImageSettings;

constexpr uint32_t kWidth = 1728;
constexpr int64_t kLines = 2200;

// Raw rows of a scan with `rows_per_line` planes a line, levels that cross every threshold.
std::vector<uint8_t> Raw(int rows_per_line) {
    std::vector<uint8_t> raw(static_cast<size_t>(kWidth) * kLines * rows_per_line);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 37 + i / kWidth * 11);
    return raw;
}

void SeparatePlanes(benchmark::State& state) {
    const auto mode = static_cast<uint8_t>(state.range(0));
    const auto bits = static_cast<int32_t>(state.range(1));
    const auto layout = *tolmarix::rk220k::LayoutOf(mode);
    const std::vector<uint8_t> raw = Raw(layout.rows_per_line);
    const size_t bytes = static_cast<size_t>(tolmarix::ScanImageStride(kWidth, bits)) * kLines;
    std::vector<uint8_t> a(bytes), b(bytes);
    ScanImage first{kWidth, kLines, bits, a.data()}, second{kWidth, kLines, bits, b.data()};
    ColourImageSettings settings;
    settings.scan_color = mode;
    settings.threshold_cache = {100, 150, 200};
    for (auto _ : state) {
        tolmarix::rk220k::SeparatePlanes(raw.data(), kWidth, kLines, layout, settings, &first,
                                         &second);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
    state.SetLabel("mode " + std::to_string(mode) + ", " + std::to_string(bits) + " bits");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(raw.size()));
}
BENCHMARK(SeparatePlanes)
    ->ArgsProduct({{1, 4}, {8, 4, 1}})
    ->Unit(benchmark::kMillisecond);

void ThreeColourImage(benchmark::State& state) {
    const std::vector<uint8_t> raw = Raw(2);
    std::vector<uint8_t> out(static_cast<size_t>(kLines) * tolmarix::rk220k::ThreeColourLineBytes(kWidth));
    for (auto _ : state) {
        tolmarix::rk220k::PackThreeColour(raw.data(), kWidth, kLines, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(raw.size()));
}
BENCHMARK(ThreeColourImage)->Unit(benchmark::kMillisecond);

void UnpackThreeColour(benchmark::State& state) {
    const std::vector<uint8_t> raw = Raw(2);
    std::vector<uint8_t> words(static_cast<size_t>(kLines) * tolmarix::rk220k::ThreeColourLineBytes(kWidth));
    tolmarix::rk220k::PackThreeColour(raw.data(), kWidth, kLines, words.data());
    const ScanImage image{kWidth, kLines, 16, words.data()};
    std::vector<uint8_t> codes(static_cast<size_t>(kWidth) * kLines);
    for (auto _ : state) {
        tolmarix::rk220k::RK220K_UnpackThreeColor(&image, codes.data());
        benchmark::DoNotOptimize(codes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(codes.size()));
}
BENCHMARK(UnpackThreeColour)->Unit(benchmark::kMillisecond);

}  // namespace
