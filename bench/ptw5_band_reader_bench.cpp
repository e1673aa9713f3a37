// The PTW5 band reader's host work on a scan of 6000 lines held in memory: each line of each
// band into its record row, mirrored, pixel-swapped or as sent, at 8, 4 and 1 bit, one side and
// both at once. The transfers are handed over where they lie, so no pipe read is timed. Beside
// it a memcpy of as many bytes, in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/stream_bench_support.h"
#include "drivers/ptw5/ptw5_band_reader.h"
#include "sim/ptw5/ptw5_band_stream.h"

namespace {

using tolmarix::ptw5::RowOrder;
using tolmarix::ptw5::SideTarget;

constexpr int kLines = 6000;
constexpr int kWidth = tolmarix::sim::kPtw5Width;
constexpr const char* kDepthNames[] = {"8 bits", "4 bits", "1 bit"};

const tolmarix::sim::Sheet& LongSheet() {
    static const tolmarix::sim::Sheet sheet = tolmarix::bench::RepeatedChart(kWidth, kLines);
    return sheet;
}

std::vector<uint8_t> Stream(int code, int sides) {
    tolmarix::sim::BandSettings s;
    s.pixel_size = static_cast<uint8_t>(code);
    s.line_number = kLines;
    s.two_sided = sides == 2;
    s.threshold[0] = s.threshold[1] = 128;
    return tolmarix::sim::BandStream(LongSheet(), s, {}, tolmarix::sim::BandPass::Forward);
}

void Label(benchmark::State& state) {
    state.SetLabel(std::string(kDepthNames[state.range(0)]) +
                   (state.range(1) == 2 ? ", both sides" : ", one side"));
}

void ReadBandStream(benchmark::State& state) {
    const auto code = static_cast<uint8_t>(state.range(0));
    const auto sides = static_cast<int>(state.range(1));
    const std::vector<uint8_t> stream = Stream(code, sides);
    const auto g = tolmarix::ptw5::BandGeometryOf(kWidth, code);
    std::vector<uint8_t> front(static_cast<size_t>(kWidth) * kLines), back(front.size());
    for (auto _ : state) {
        tolmarix::bench::StreamSource source(stream);
        ScanImage f{kWidth, kLines, 0, front.data()}, b{kWidth, kLines, 0, back.data()};
        const SideTarget targets[] = {{&f, RowOrder::Mirrored},
                                      {&b, sides == 2 ? RowOrder::PixelsSwapped : RowOrder::AsSent}};
        const auto r = tolmarix::ptw5::ReadBands(source, g, tolmarix::ptw5::WholeBands(kLines),
                                                 kLines, {targets, static_cast<size_t>(sides)});
        if (r.rows != kLines) state.SkipWithError("short image");
        benchmark::DoNotOptimize(front.data());
        benchmark::DoNotOptimize(back.data());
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
    b->ArgNames({"depth", "sides"});
    for (const int code : {0, 1, 2})
        for (const int sides : {1, 2}) b->Args({code, sides});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(ReadBandStream)->Apply(Cases);
BENCHMARK(MemcpyOfTheStream)->Apply(Cases);

}  // namespace
