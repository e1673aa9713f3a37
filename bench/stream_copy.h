// The scale the readers' benchmarks are set beside: the same stream moved with memcpy.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tolmarix::bench {

inline void CopyStream(benchmark::State& state, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> copy(stream.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(stream.size()));
}

}  // namespace tolmarix::bench
