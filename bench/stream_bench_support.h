// What the scan-reader benchmarks share: a long sheet made of the test chart, and the memcpy
// of a stream that gives a reader's time its scale.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/scan/sheet.h"
#include "sim/scan/test_chart.h"

namespace tolmarix::bench {

// The left `width` pixels of the test chart's faces, repeated down to `lines` rows.
inline sim::Sheet RepeatedChart(int width, int lines) {
    const auto chart = sim::TestChart();
    sim::Sheet s{{width, lines}, {width, lines}};
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < width; ++x) {
            s.front.at(x, y) = chart->front.at(x, y % chart->front.height);
            s.back.at(x, y) = chart->back.at(x, y % chart->back.height);
        }
    return s;
}

// Hands out the stream's transfers where they lie, as a pipe would deliver them; null at its end.
class StreamSource {
public:
    explicit StreamSource(const std::vector<uint8_t>& stream) : stream_(&stream) {}
    const uint8_t* operator()(uint32_t bytes) {
        if (at_ + bytes > stream_->size()) return nullptr;
        const uint8_t* transfer = stream_->data() + at_;
        at_ += bytes;
        return transfer;
    }

private:
    const std::vector<uint8_t>* stream_;
    size_t at_ = 0;
};

inline void ReportStreamBytes(benchmark::State& state, const std::vector<uint8_t>& stream) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(stream.size()));
}

// Copies the stream once per iteration and reports its bytes.
inline void CopyStream(benchmark::State& state, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> copy(stream.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(copy.data());
    }
    ReportStreamBytes(state, stream);
}

}  // namespace tolmarix::bench
