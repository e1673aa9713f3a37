// The RK220 family reader's host work on a two-sided scan of 9984 lines held in memory: placing
// each block, then packing, thinning and reordering the rows, with its working storage allocated
// in each call. The blocks are handed over where they lie, so no pipe read is timed. Beside it a
// memcpy of as many bytes, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drivers/rk220/image_reader.h"
#include "sim/scan/block_stream.h"
#include "sim/scan/test_chart.h"
#include "bench/stream_bench_support.h"

namespace {

using tolmarix::rk220::ImageReadInputs;

constexpr int kLines = 9984;

// The firmware families: packed lines (version byte 138), 8-bit lines with bit 0 of the version
// word clear (0xE310) and set (0xE305).
enum Firmware { kPacked, kEvenWord, kOddWord };
constexpr const char* kFirmwareNames[] = {"packed 138", "8-bit even word", "8-bit odd word"};
constexpr const char* kFormatNames[] = {"8 bits", "4 bits", "1 bit"};

uint8_t VersionByte(int firmware) { return firmware == kPacked ? 138 : 0xE3; }

void Label(benchmark::State& state) {
    state.SetLabel(std::string(kFirmwareNames[state.range(0)]) + ", " +
                   kFormatNames[state.range(1)]);
}

// The test chart over and over, 9984 lines long.
const tolmarix::sim::Sheet& LongSheet() {
    static const tolmarix::sim::Sheet sheet =
        tolmarix::bench::RepeatedChart(tolmarix::sim::kChartWidth, kLines);
    return sheet;
}

std::vector<uint8_t> Stream(int firmware, int format) {
    tolmarix::sim::ScanSettings s;
    s.version_byte = VersionByte(firmware);
    s.pixel_size = static_cast<uint8_t>(format);
    s.two_sided = true;
    s.threshold[0] = s.threshold[1] = 128;
    return tolmarix::sim::BlockStream(LongSheet(), s, {});
}

void ReadTwoSidedScan(benchmark::State& state) {
    const auto firmware = static_cast<int>(state.range(0));
    const auto format = static_cast<int>(state.range(1));
    const std::vector<uint8_t> stream = Stream(firmware, format);
    ImageReadInputs in;
    in.version_byte = VersionByte(firmware);
    in.b0 = firmware == kOddWord;
    in.format_code = format;
    in.two_sided = true;
    in.lines = 9999;
    in.threshold[0] = in.threshold[1] = 128;
    std::vector<uint8_t> rows(static_cast<size_t>(in.width) * in.lines * 2);
    for (auto _ : state) {
        tolmarix::bench::StreamSource source(stream);
        ScanImage record{in.width, in.lines, 0, rows.data()};
        tolmarix::rk220::ImageReadStorage storage;
        if (!tolmarix::rk220::AllocateImageRead(in, record.height, storage))
            state.SkipWithError("no storage");
        tolmarix::rk220::ReadImage(in, {}, storage, source, record);
        if (record.height != kLines) state.SkipWithError("short image");
        benchmark::DoNotOptimize(rows.data());
    }
    tolmarix::bench::ReportStreamBytes(state, stream);
    Label(state);
}

// The same bytes moved with memcpy, for scale.
void MemcpyOfTheStream(benchmark::State& state) {
    tolmarix::bench::CopyStream(
        state, Stream(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    Label(state);
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"firmware", "format"});
    for (const int firmware : {kPacked, kEvenWord, kOddWord})
        for (const int format : {0, 1, 2}) b->Args({firmware, format});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(ReadTwoSidedScan)->Apply(Cases);
BENCHMARK(MemcpyOfTheStream)->Apply(Cases);

}  // namespace
