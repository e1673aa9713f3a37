// The BMP writer on a full page: 2592 × 3508 pixels (A4 at 300 DPI), 8 and 1 bits per pixel.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/bmp_writer.h"
#include "core/scan_image.h"

namespace {

void SaveBmpPage(benchmark::State& state) {
    const auto bits = static_cast<int32_t>(state.range(0));
    constexpr int32_t kWidth = 2592, kHeight = 3508;
    // The stride depends on the depth, so the buffer is sized per run; the image only points into
    // it, and rows must outlive the loop.
    std::vector<uint8_t> rows(
        static_cast<size_t>(tolmarix::ScanImageStride(kWidth, bits)) * kHeight, 0x5A);
    const ScanImage image{kWidth, kHeight, bits, rows.data()};
    const std::string path =
        (std::filesystem::temp_directory_path() / "tolmarix-bench-page.bmp").string();
    for (auto _ : state) {
        if (tolmarix::SaveBmp(path.c_str(), &image, 1) != 0) state.SkipWithError("write failed");
    }
    // Counts the pixel rows alone, not the file's headers, so the rate is for image data.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(rows.size()));
    // Removed after the loop, which keeps the deletion out of the timing.
    std::remove(path.c_str());
}
BENCHMARK(SaveBmpPage)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
