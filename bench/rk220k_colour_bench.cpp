// The colour driver's own work on a sheet-sized scan, 1728 columns and 2200 lines: the planes of
// a two-plane mode separated into two records at 8, 4 and 1 bits and of a one-plane mode into
// one, the three-colour image assembled from two planes and unpacked again; each counts the
// bytes it reads, beside a memcpy of as many. The three-colour stages are first compared with
// their earlier form on random scans.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/reference/three_colour_reference.h"
#include "bench/reference_check.h"
#include "core/scan_image.h"
#include "drivers/rk220k/colour_planes.h"
#include "drivers/rk220k/three_colour.h"

namespace {

using tolmarix::bench::Require;
using tolmarix::rk220k::ColourImageSettings;
using tolmarix::rk220k::ThreeColourLineBytes;

constexpr uint32_t kWidth = 1728;
constexpr int64_t kLines = 2200;

// Raw rows of a scan with `rows_per_line` planes a line, levels that cross every threshold.
std::vector<uint8_t> Raw(int rows_per_line) {
    std::vector<uint8_t> raw(static_cast<size_t>(kWidth) * kLines * rows_per_line);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 37 + i / kWidth * 11);
    return raw;
}

// Widths of whole words and of a part word, samples around 128 where the codes change.
void CompareThreeColour() {
    const uint32_t widths[] = {8, 16, 24, 1728, 864, 13, 20, 7, 1};
    for (const uint32_t width : widths)
        for (const int64_t lines : {1, 2, 7}) {
            auto raw = tolmarix::bench::RandomBytes(2 * width * static_cast<size_t>(lines),
                                                    width * 31 + static_cast<uint32_t>(lines));
            for (size_t i = 0; i < raw.size(); i += 3)
                raw[i] = static_cast<uint8_t>(126 + raw[i] % 5);  // where the codes change
            const std::string what = std::to_string(width) + " x " + std::to_string(lines);
            const size_t bytes = static_cast<size_t>(lines) * ThreeColourLineBytes(width);
            std::vector<uint8_t> ours(bytes + 1, 0xEE), theirs(bytes + 1, 0xEE);
            tolmarix::rk220k::PackThreeColour(raw.data(), width, lines, ours.data());
            tolmarix::reference::PackThreeColour(raw.data(), width, lines, theirs.data());
            Require(ours == theirs, "packed " + what);

            const auto words = tolmarix::bench::RandomBytes(bytes, width + 7);
            std::vector<uint8_t> row(width + 1, 0xEE), reference_row(width + 1, 0xEE);
            for (int64_t i = 0; i < lines; ++i) {
                const uint8_t* line =
                    words.data() + static_cast<size_t>(i) * ThreeColourLineBytes(width);
                tolmarix::rk220k::UnpackThreeColourLine(line, width, row.data());
                tolmarix::reference::UnpackThreeColourLine(line, width, reference_row.data());
                Require(row == reference_row, "unpacked " + what);
            }
        }
}
const tolmarix::bench::CheckedAgainstReference kChecked("three-colour image", CompareThreeColour);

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

// The raw rows of a scan of one plane a line (mode 4) and of two (modes 1 to 3).
void MemcpyOfTheRawScan(benchmark::State& state) {
    tolmarix::bench::MemcpyOf(state, static_cast<size_t>(kWidth) * kLines * state.range(0));
}
BENCHMARK(MemcpyOfTheRawScan)
    ->ArgName("rows_per_line")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

void ThreeColourImage(benchmark::State& state) {
    const std::vector<uint8_t> raw = Raw(2);
    std::vector<uint8_t> out(static_cast<size_t>(kLines) * ThreeColourLineBytes(kWidth));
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
    std::vector<uint8_t> words(static_cast<size_t>(kLines) * ThreeColourLineBytes(kWidth));
    tolmarix::rk220k::PackThreeColour(raw.data(), kWidth, kLines, words.data());
    const ScanImage image{kWidth, kLines, 16, words.data()};
    std::vector<uint8_t> codes(static_cast<size_t>(kWidth) * kLines);
    for (auto _ : state) {
        tolmarix::rk220k::RK220K_UnpackThreeColor(&image, codes.data());
        benchmark::DoNotOptimize(codes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(words.size()));
}
BENCHMARK(UnpackThreeColour)->Unit(benchmark::kMillisecond);

// The words of a three-colour image of the scan, the unpacker's input.
void MemcpyOfTheThreeColourImage(benchmark::State& state) {
    tolmarix::bench::MemcpyOf(state, static_cast<size_t>(kLines) * ThreeColourLineBytes(kWidth));
}
BENCHMARK(MemcpyOfTheThreeColourImage)->Unit(benchmark::kMillisecond);

}  // namespace
