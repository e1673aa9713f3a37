// The host's buffer checksum over the sizes the drivers confirm: a print image, the data area
// read back before an update, a whole flash image.
#include <benchmark/benchmark.h>

#include <vector>

#include "device/command_set1.h"

namespace {

void BM_BufferChecksum(benchmark::State& state) {
    std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tolmarix::Cmd1_BufferChecksum(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BufferChecksum)->Arg(6240)->Arg(0x50000)->Arg(0xA0000);

}  // namespace
