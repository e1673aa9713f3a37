// What the host-stage benchmarks share: before anything is timed, a program compares its stage
// with the earlier implementation kept in bench/reference/ on random inputs, byte for byte, and
// ends with status 1 at the first difference; and the memcpy of the same bytes beside a stage.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cpu_features.h"
#include "tests/support/test_bytes.h"

namespace tolmarix::bench {

using testing::RandomBytes;

inline void Require(bool same, const std::string& what) {
    if (same) return;
    std::fprintf(stderr, "differs from the reference: %s\n", what.c_str());
    std::exit(1);
}

// Runs the program's comparison while the program starts, before the benchmarks are listed:
// once on the stages' plain paths, once with the processor's optional instructions.
struct CheckedAgainstReference {
    CheckedAgainstReference(const char* stage, void (*compare)()) {
        AllowAvx2ForTests(false);
        compare();
        AllowAvx2ForTests(true);
        compare();
        std::printf("%s: the same as the reference on every input compared, %s\n", stage,
                    Avx2Usable() ? "with and without AVX2" : "without AVX2 (not available)");
    }
};

// Copies `bytes` bytes once per iteration and reports them. The copy's target starts a cache
// line past a page boundary: with source and target at the same offset in their pages, the
// string-move copy of some processors slows down to a fraction of its speed.
inline void MemcpyOf(benchmark::State& state, size_t bytes) {
    const std::vector<uint8_t> from(bytes, 0x5A);
    std::vector<uint8_t> to(bytes + 64);
    for (auto _ : state) {
        std::memcpy(to.data() + 64, from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace tolmarix::bench
