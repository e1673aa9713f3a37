// The host's buffer checksum over the sizes the drivers confirm: a print image, the data area
// read back before an update, a whole flash image; beside it a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/reference/checksum_reference.h"
#include "bench/reference_check.h"
#include "device/command_set1.h"

namespace {

using tolmarix::bench::RandomBytes;
using tolmarix::bench::Require;

void Compare() {
    const auto bytes = RandomBytes(0xA0000 + 37, 1);
    for (uint32_t start = 0; start < 16; ++start)
        for (uint32_t n = 0; n < 600; ++n)
            Require(tolmarix::Cmd1_BufferChecksum(bytes.data() + start, n) ==
                        tolmarix::reference::BufferChecksum(bytes.data() + start, n),
                    std::to_string(n) + " bytes from " + std::to_string(start));
    for (const uint32_t n : {6240u, 0x50000u, 0xA0000u + 37})
        Require(tolmarix::Cmd1_BufferChecksum(bytes.data(), n) ==
                    tolmarix::reference::BufferChecksum(bytes.data(), n),
                std::to_string(n) + " bytes");
}
const tolmarix::bench::CheckedAgainstReference kChecked("buffer checksum", Compare);

void BufferChecksum(benchmark::State& state) {
    const auto bytes = RandomBytes(static_cast<size_t>(state.range(0)), 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tolmarix::Cmd1_BufferChecksum(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void MemcpyOfTheBuffer(benchmark::State& state) {
    tolmarix::bench::MemcpyOf(state, static_cast<size_t>(state.range(0)));
}

BENCHMARK(BufferChecksum)->Arg(6240)->Arg(0x50000)->Arg(0xA0000);
BENCHMARK(MemcpyOfTheBuffer)->Arg(6240)->Arg(0x50000)->Arg(0xA0000);

}  // namespace
