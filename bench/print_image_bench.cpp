// Print-image preparation: an image placed on the print-head canvas and the canvas packed to one
// bit per dot, for the 192 × 260 head and a 1728-dot head with a page-long image.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/scan_image.h"
#include "drivers/shared/print_image.h"

namespace {

using tolmarix::shared::PrintHeadShape;

PrintHeadShape Head(int64_t dots, int64_t lines) {
    return {.dots = static_cast<int32_t>(dots), .lines = static_cast<int32_t>(lines)};
}

// Arguments: canvas dots, canvas lines, source bits per pixel.
void PlaceOnCanvas(benchmark::State& state) {
    const PrintHeadShape head = Head(state.range(0), state.range(1));
    const auto bits = static_cast<int32_t>(state.range(2));
    std::vector<uint8_t> rows(
        static_cast<size_t>(tolmarix::ScanImageStride(head.dots, bits)) * head.lines, 0x5A);
    const ScanImage source{head.dots, head.lines, bits, rows.data()};
    std::vector<uint8_t> canvas(static_cast<size_t>(head.dots) * head.lines);
    for (auto _ : state) {
        tolmarix::shared::PlaceImageRows(source, head, head.lines, canvas);
        benchmark::DoNotOptimize(canvas.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(canvas.size()));
}
BENCHMARK(PlaceOnCanvas)->Args({192, 260, 8})->Args({192, 260, 1})->Args({1728, 2000, 8})
    ->Args({1728, 2000, 1});

void PackCanvas(benchmark::State& state) {
    const PrintHeadShape head = Head(state.range(0), state.range(1));
    std::vector<uint8_t> canvas(static_cast<size_t>(head.dots) * head.lines);
    for (size_t i = 0; i < canvas.size(); ++i) canvas[i] = static_cast<uint8_t>(i * 37);
    std::vector<uint8_t> packed(
        static_cast<size_t>(tolmarix::shared::PackedLineBytes(head.dots)) * head.lines);
    for (auto _ : state) {
        tolmarix::shared::PackPrintRows(canvas, head.dots, head.lines, packed);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(canvas.size()));
}
BENCHMARK(PackCanvas)->Args({192, 260})->Args({1728, 2000});

}  // namespace
