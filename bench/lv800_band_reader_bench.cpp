// The band readers' host work on a one-sided scan of 313 bands held in memory, at each depth:
// the LV800's, the transfers read straight into the record (a memcpy per transfer stands in for
// the pipe), the record cleared first; the LV800N's, the transfers read into its own image,
// which is then copied into the record. Beside them a memcpy of as many bytes, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/stream_bench_support.h"
#include "drivers/lv800/lv800_band_reader.h"
#include "drivers/lv800n/lv800n_band_reader.h"

namespace {

using tolmarix::lv800::BandScan;

constexpr uint32_t kBands = 313;
constexpr uint32_t kLineNumber = 10000;
constexpr const char* kDepthNames[] = {"8 bits", "4 bits", "1 bit"};

// The stream being read, and how far the reader is.
std::vector<uint8_t> g_stream;
size_t g_at = 0;

int ReadFromMemory(void* buffer, uint32_t length, uint32_t* moved) {
    const size_t n = std::min<size_t>(length, g_stream.size() - g_at);
    std::memcpy(buffer, g_stream.data() + g_at, n);
    g_at += n;
    *moved = static_cast<uint32_t>(n);
    return n == length ? 1 : 0;
}

// Bands of a grey ramp, each with its status bytes after it (or before it); the last marks
// the end.
std::vector<uint8_t> Stream(uint32_t format, bool status_first = false) {
    const uint32_t band = tolmarix::lv800::kBandLines * tolmarix::lv800::BandLineBytes(format);
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(kBands) * (band + 2));
    for (uint32_t b = 0; b < kBands; ++b) {
        const uint8_t status[2] = {static_cast<uint8_t>(b + 1 == kBands ? 1 : 0),
                                   static_cast<uint8_t>(b)};
        if (status_first) out.insert(out.end(), status, status + 2);
        for (uint32_t i = 0; i < band; ++i) out.push_back(static_cast<uint8_t>(i * 7 + b));
        if (!status_first) out.insert(out.end(), status, status + 2);
    }
    return out;
}

void ReadBands(benchmark::State& state) {
    const auto format = static_cast<uint32_t>(state.range(0));
    g_stream = Stream(format);
    const uint32_t rows = kBands * tolmarix::lv800::kBandLines;
    std::vector<uint8_t> data(static_cast<size_t>(864) * rows);
    const BandScan scan{format, kLineNumber, false};
    for (auto _ : state) {
        g_at = 0;
        ScanImage record{864, static_cast<int32_t>(rows), 0, data.data()};
        if (tolmarix::lv800::LV800_ReadScanBands(record, scan, ReadFromMemory) !=
                tolmarix::lv800::BandReadResult::Complete ||
            record.height != static_cast<int32_t>(rows))
            state.SkipWithError("short image");
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(g_stream.size()));
    state.SetLabel(kDepthNames[format]);
}

void ReadBandsIntoItsOwnImage(benchmark::State& state) {
    const auto format = static_cast<uint32_t>(state.range(0));
    g_stream = Stream(format, true);
    const uint32_t rows = kBands * tolmarix::lv800::kBandLines;
    std::vector<uint8_t> data(static_cast<size_t>(864) * rows);
    const BandScan scan = tolmarix::lv800n::BandScanOf(format, kLineNumber, false);
    auto storage = tolmarix::lv800n::AllocateBandStorage(scan);
    if (!storage) return state.SkipWithError("no storage");
    for (auto _ : state) {
        g_at = 0;
        ScanImage record{864, static_cast<int32_t>(rows), 0, data.data()};
        if (tolmarix::lv800n::LV800N_ReadScanBands(record, scan, false, *storage,
                                                   ReadFromMemory) !=
                tolmarix::lv800::BandReadResult::Complete ||
            record.height != static_cast<int32_t>(rows) - 1)
            state.SkipWithError("short image");
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(g_stream.size()));
    state.SetLabel(kDepthNames[format]);
}

// The same bytes moved with memcpy, for scale.
void MemcpyOfTheStream(benchmark::State& state) {
    tolmarix::bench::CopyStream(state, Stream(static_cast<uint32_t>(state.range(0))));
    state.SetLabel(kDepthNames[state.range(0)]);
}

BENCHMARK(ReadBands)->DenseRange(0, 2)->ArgName("format")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBandsIntoItsOwnImage)
    ->DenseRange(0, 2)
    ->ArgName("format")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyOfTheStream)->DenseRange(0, 2)->ArgName("format")->Unit(benchmark::kMillisecond);

}  // namespace
