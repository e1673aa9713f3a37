// The colour driver's deskew on a sheet-sized raw scan: 1728 columns, 2200 lines of three, two
// or one planes, a 1500 x 2000 sheet turned by 1.7 degrees on the dark backing. The skew
// estimates, one rotation, and the whole two-pass deskew; the rotation and the deskew work on a
// fresh copy of the scan each time, the copy untimed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <vector>

#include "drivers/rk220k/content_box.h"
#include "drivers/rk220k/deskew.h"
#include "drivers/rk220k/rotation.h"
#include "drivers/rk220k/skew_estimate.h"

namespace {

constexpr int kWidth = 1728;
constexpr int kLines = 2200;
constexpr double kDegrees = 1.7;

int PlanesOf(int bits) { return bits == 24 ? 3 : bits == 16 ? 2 : 1; }

// The scan at a depth, made once.
const std::vector<uint8_t>& Scan(int bits) {
    static std::map<int, std::vector<uint8_t>> scans;
    auto& scan = scans[bits];
    if (!scan.empty()) return scan;
    const int planes = PlanesOf(bits);
    scan.assign(static_cast<size_t>(kWidth) * kLines * planes, 20);
    const double phi = kDegrees * std::numbers::pi / 180;
    const double cs = std::cos(phi), sn = std::sin(phi);
    for (int y = 0; y < kLines; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = x + 0.5 - kWidth / 2.0, dy = y + 0.5 - kLines / 2.0;
            if (std::fabs(dx * cs - dy * sn) <= 750 && std::fabs(dx * sn + dy * cs) <= 1000)
                for (int p = 0; p < planes; ++p)
                    scan[(static_cast<size_t>(y) * planes + p) * kWidth + x] =
                        static_cast<uint8_t>(200 + (x + y) % 40);
        }
    return scan;
}

ScanImage Record(std::vector<uint8_t>& pixels, int bits) {
    return {kWidth, kLines * PlanesOf(bits), bits, pixels.data()};
}

void Label(benchmark::State& state, int bits) {
    state.SetLabel(std::to_string(bits) + " bits");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Scan(bits).size()));
}

void ContentBox(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    auto pixels = Scan(bits);
    ScanImage image = Record(pixels, bits);
    for (auto _ : state) {
        int32_t top = 0, bottom = 0, left = 0, right = 0;
        benchmark::DoNotOptimize(
            tolmarix::rk220k::RK220K_FindContentBox(&image, &top, &bottom, &left, &right));
        benchmark::DoNotOptimize(top + bottom + left + right);
    }
    Label(state, bits);
}
BENCHMARK(ContentBox)->Arg(24)->Arg(8)->Unit(benchmark::kMicrosecond);

template <int (*Estimate)(double*, ScanImage*)>
void EstimateSkew(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    auto pixels = Scan(bits);
    ScanImage image = Record(pixels, bits);
    for (auto _ : state) {
        double angle = 0;
        benchmark::DoNotOptimize(Estimate(&angle, &image));
        benchmark::DoNotOptimize(angle);
    }
    Label(state, bits);
}
BENCHMARK(EstimateSkew<tolmarix::rk220k::RK220K_EstimateSkew1>)
    ->Name("EstimateSkew1")->Arg(24)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(EstimateSkew<tolmarix::rk220k::RK220K_EstimateSkew2>)
    ->Name("EstimateSkew2")->Arg(24)->Arg(8)->Unit(benchmark::kMicrosecond);

void Rotate(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const auto rotate = tolmarix::rk220k::RotationFor(bits);
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Scan(bits);
        ScanImage image = Record(pixels, bits);
        state.ResumeTiming();
        benchmark::DoNotOptimize(rotate(kDegrees, &image));
        benchmark::ClobberMemory();
    }
    Label(state, bits);
}
BENCHMARK(Rotate)->Arg(24)->Arg(16)->Arg(8)->Unit(benchmark::kMillisecond);

void DeskewImage(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Scan(bits);
        state.ResumeTiming();
        benchmark::DoNotOptimize(tolmarix::rk220k::RK220K_DeskewImage(
            kWidth, static_cast<uint32_t>(kLines * PlanesOf(bits)), static_cast<uint32_t>(bits),
            pixels.data()));
        benchmark::ClobberMemory();
    }
    Label(state, bits);
}
BENCHMARK(DeskewImage)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
