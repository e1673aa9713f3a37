// The RK350 reader's host work on a 300-DPI scan of 9984 rows held in memory: gathering the
// 65024-byte transfers up to the end marker, counting the rows, cropping when asked and packing
// to 8, 4 or 1 bits into the caller's record, with its working storage allocated in each call.
// The transfers are copied from memory, so no pipe read is timed. Beside it a memcpy of as many
// bytes, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk350/rk350_image_reader.h"
#include "sim/scan/marker_stream.h"
#include "sim/scan/test_chart.h"

namespace {

constexpr int kRows = 9984;
constexpr int kDpi = 300;
constexpr const char* kFormatNames[] = {"8 bits", "4 bits", "1 bit"};

// The test chart's front over and over, on a black ground for the crop to find.
const std::vector<uint8_t>& Stream() {
    static const std::vector<uint8_t> stream = [] {
        const auto chart = tolmarix::sim::TestChart();
        const int height = kRows * 200 / kDpi;
        tolmarix::sim::SheetFace face(chart->front.width, height, 0);
        for (int y = 8; y < height - 8; ++y)
            for (int x = 8; x < face.width - 8; ++x)
                face.at(x, y) = chart->front.at(x, y % chart->front.height);
        return tolmarix::sim::MarkerStream(face, true, kDpi, kRows, {});
    }();
    return stream;
}

size_t g_at = 0;

int MemoryRead(void* buffer, uint32_t length, uint32_t* moved) {
    const std::vector<uint8_t>& s = Stream();
    if (g_at + length > s.size()) return 0;
    std::memcpy(buffer, s.data() + g_at, length);
    g_at += length;
    if (moved) *moved = length;
    return 1;
}

void ReadScan(benchmark::State& state) {
    const auto format = static_cast<int>(state.range(0));
    const bool crop = state.range(1) != 0;
    const bool in_record = state.range(2) != 0;  // the RK370XE's: packed in the record itself
    tolmarix::g_imageDpi = kDpi;
    tolmarix::rk350::Rk350State s;
    s.crop_option = crop ? 1 : 0;
    s.adc_config.threshold0 = 128;
    tolmarix::rk350::Variant v = tolmarix::rk350::kRk350Variant;
    v.read_chunk = MemoryRead;
    v.receive_in_record = in_record;
    std::vector<uint8_t> rows(static_cast<size_t>(2592) * 9999);
    const size_t bytes = Stream().size();  // made before the timing
    for (auto _ : state) {
        g_at = 0;
        ScanImage record{2592, 9999, 0, rows.data()};
        tolmarix::rk350::MarkerRead read;
        if (!tolmarix::rk350::PrepareMarkerRead(read, record.width, record.height, 9999, format,
                                                v, s))
            state.SkipWithError("no storage");
        if (tolmarix::rk350::ReadPreparedImage(read, record) != 1 || record.height < kRows - 32)
            state.SkipWithError("short image");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes));
    state.SetLabel(std::string(kFormatNames[format]) + (crop ? ", cropped" : "") +
                   (in_record ? ", in the record" : ""));
}

// The same bytes moved with memcpy, for scale.
void MemcpyOfTheStream(benchmark::State& state) {
    const std::vector<uint8_t>& stream = Stream();
    std::vector<uint8_t> copy(stream.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(stream.size()));
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"format", "crop", "in_record"});
    for (const int format : {0, 1, 2}) {
        for (const int crop : {0, 1}) b->Args({format, crop, 0});
        b->Args({format, 0, 1});
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(ReadScan)->Apply(Cases);
BENCHMARK(MemcpyOfTheStream)->Unit(benchmark::kMillisecond);

}  // namespace
