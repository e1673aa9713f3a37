// The colour driver's deskew on a raw scan of three, two or one planes a line, a sheet turned
// by 1.7 degrees on the dark backing: at the scanner's size, 1728 columns and 2200 lines with a
// 1500 x 2000 sheet, and at four times that (twice as wide and as long). The content box and
// the skew estimates; one rotation, beside a memcpy of the same bytes; the whole two-pass
// deskew; and, where OpenCV was found, its nearest-neighbour warpAffine on one thread turning
// the same pixels by the same matrix (the planes of a line interleaved, as it takes them). The
// rotation and the deskew work on a fresh copy of the scan each time, the copy untimed. Before
// the timing, rotation and deskew are compared with the earlier rotation on random images at
// many angles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "bench/reference/byte_runs_reference.h"
#include "bench/reference/rotation_reference.h"
#include "bench/reference_check.h"
#include "drivers/rk220k/byte_runs.h"
#include "drivers/rk220k/content_box.h"
#include "drivers/rk220k/deskew.h"
#include "drivers/rk220k/deskew_state.h"
#include "drivers/rk220k/rotation.h"
#include "drivers/rk220k/skew_estimate.h"

#if defined(TOLMARIX_BENCH_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using tolmarix::bench::Require;

constexpr int kWidth = 1728;
constexpr int kLines = 2200;
constexpr double kDegrees = 1.7;

int PlanesOf(int bits) { return bits == 24 ? 3 : bits == 16 ? 2 : 1; }

tolmarix::rk220k::Rotation ReferenceFor(int bits) {
    if (bits == 24) return tolmarix::reference::RotatePlanes3;
    if (bits == 16) return tolmarix::reference::RotatePlanes2;
    return tolmarix::reference::RotatePlane1;
}

// Random images of odd and even sizes at angles small and large, of either sign, each member
// against the earlier rotation; and the two-pass deskew of sheets turned by a few angles
// against the same passes through the earlier rotation.
void CompareRotation() {
    const double angles[] = {0.001, -0.01, 0.3, -0.4, 1.7, -1.7, 2.5,  4.0,   10.0, -30.0,
                             45.0,  60.0,  89.9, 90.0, 91.0, 135.0, 180.0, 270.0, 1e-30};
    const std::pair<int, int> sizes[] = {{1728, 120}, {333, 211}, {64, 5}, {7, 300}, {1, 1}};
    uint32_t seed = 0;
    for (const int bits : {24, 16, 8})
        for (const auto& [width, lines] : sizes)
            for (const double angle : angles) {
                const int rows = lines * PlanesOf(bits);
                auto ours = tolmarix::bench::RandomBytes(static_cast<size_t>(width) * rows, ++seed);
                auto theirs = ours;
                ScanImage a{width, rows, bits, ours.data()}, b{width, rows, bits, theirs.data()};
                tolmarix::rk220k::RotationFor(bits)(angle, &a);
                ReferenceFor(bits)(angle, &b);
                Require(ours == theirs, "rotation at " + std::to_string(bits) + " bits, " +
                                            std::to_string(width) + " x " + std::to_string(lines) +
                                            ", " + std::to_string(angle) + " degrees");
            }
    using tolmarix::rk220k::g_rk220k_deskew;
    for (const int bits : {24, 16, 8})
        for (const double turned : {1.7, -3.2, 0.6}) {
            const int planes = PlanesOf(bits);
            std::vector<uint8_t> ours(static_cast<size_t>(600) * 700 * planes, 20);
            const double phi = turned * std::numbers::pi / 180;
            for (int y = 0; y < 700; ++y)
                for (int x = 0; x < 600; ++x) {
                    const double dx = x + 0.5 - 300, dy = y + 0.5 - 350;
                    if (std::fabs(dx * std::cos(phi) - dy * std::sin(phi)) <= 250 &&
                        std::fabs(dx * std::sin(phi) + dy * std::cos(phi)) <= 300)
                        for (int p = 0; p < planes; ++p)
                            ours[(static_cast<size_t>(y) * planes + p) * 600 + x] =
                                static_cast<uint8_t>(200 + (x * 7 + y) % 50);
                }
            auto theirs = ours;
            const auto rows = static_cast<uint32_t>(700 * planes);
            const int result = tolmarix::rk220k::RK220K_DeskewImage(600, rows, bits, ours.data());
            const double angle = g_rk220k_deskew.deskew_angle;
            ScanImage image{600, static_cast<int32_t>(rows), bits, theirs.data()};
            const int reference = tolmarix::rk220k::TwoPassDeskew(
                image, {tolmarix::rk220k::RK220K_EstimateSkew1,
                        tolmarix::rk220k::RK220K_EstimateSkew2, ReferenceFor(bits)});
            Require(result == reference && angle == g_rk220k_deskew.deskew_angle && ours == theirs,
                    "deskew at " + std::to_string(bits) + " bits of a sheet turned by " +
                        std::to_string(turned));
        }
}
const tolmarix::bench::CheckedAgainstReference kChecked("rotation and deskew", CompareRotation);

// Byte columns with a run of bright bytes, from either side: images of random bytes, of dark
// bytes with a few bright ones, and of bright columns only here and there, at widths around the
// sweeps' sizes.
void CompareColumnSearch() {
    using tolmarix::rk220k::ByteRows;
    using tolmarix::rk220k::ScanFrom;
    uint32_t seed = 100;
    for (const int64_t columns : {1, 3, 63, 64, 65, 200, 256, 300, 700, 1728})
        for (const int64_t rows : {2, 3, 40, 301})
            for (const int kind : {0, 1, 2}) {
                auto bytes =
                    tolmarix::bench::RandomBytes(static_cast<size_t>(columns * rows), ++seed);
                for (size_t i = 0; i < bytes.size(); ++i) {
                    const auto x = static_cast<int64_t>(i) % columns;
                    if (kind == 1) bytes[i] = bytes[i] % 23 == 0 ? 250 : 20;
                    if (kind == 2) bytes[i] = x % 97 == 5 || x % 41 == 40 ? 220 : 20;
                }
                const ByteRows image{bytes.data(), columns, rows, columns};
                for (const int n : {1, 2, 20})
                    for (const ScanFrom from : {ScanFrom::First, ScanFrom::Last})
                        Require(tolmarix::rk220k::NthColumnWithRun(image, 128, n, from) ==
                                    tolmarix::reference::NthColumnWithRun(image, 128, n, from),
                                "column search over " + std::to_string(columns) + " x " +
                                    std::to_string(rows) + ", kind " + std::to_string(kind));
            }
}
const tolmarix::bench::CheckedAgainstReference kColumnsChecked("content box's column search",
                                                               CompareColumnSearch);

// The scan at a depth and a scale (1: the scanner's size, 2: twice as wide and as long), made
// once.
const std::vector<uint8_t>& Scan(int bits, int scale) {
    static std::map<std::pair<int, int>, std::vector<uint8_t>> scans;
    auto& scan = scans[{bits, scale}];
    if (!scan.empty()) return scan;
    const int planes = PlanesOf(bits);
    const int width = kWidth * scale, lines = kLines * scale;
    scan.assign(static_cast<size_t>(width) * lines * planes, 20);
    const double phi = kDegrees * std::numbers::pi / 180;
    const double cs = std::cos(phi), sn = std::sin(phi);
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x + 0.5 - width / 2.0, dy = y + 0.5 - lines / 2.0;
            if (std::fabs(dx * cs - dy * sn) <= 750.0 * scale &&
                std::fabs(dx * sn + dy * cs) <= 1000.0 * scale)
                for (int p = 0; p < planes; ++p)
                    scan[(static_cast<size_t>(y) * planes + p) * width + x] =
                        static_cast<uint8_t>(200 + (x + y) % 40);
        }
    return scan;
}

ScanImage Record(std::vector<uint8_t>& pixels, int bits, int scale) {
    return {kWidth * scale, kLines * scale * PlanesOf(bits), bits, pixels.data()};
}

void Label(benchmark::State& state, int bits, int scale) {
    state.SetLabel(std::to_string(bits) + " bits, " + (scale == 1 ? "1x" : "4x"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Scan(bits, scale).size()));
}

void ContentBox(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0)), scale = static_cast<int>(state.range(1));
    auto pixels = Scan(bits, scale);
    ScanImage image = Record(pixels, bits, scale);
    for (auto _ : state) {
        int32_t top = 0, bottom = 0, left = 0, right = 0;
        benchmark::DoNotOptimize(
            tolmarix::rk220k::RK220K_FindContentBox(&image, &top, &bottom, &left, &right));
        benchmark::DoNotOptimize(top + bottom + left + right);
    }
    Label(state, bits, scale);
}

// Depths and scales of the stages, each timed in microseconds.
void DepthsAndScales(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bits", "scale"})
        ->ArgsProduct({{24, 16, 8}, {1, 2}})
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(ContentBox)->Apply(DepthsAndScales);

template <int (*Estimate)(double*, ScanImage*)>
void EstimateSkew(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0)), scale = static_cast<int>(state.range(1));
    auto pixels = Scan(bits, scale);
    ScanImage image = Record(pixels, bits, scale);
    for (auto _ : state) {
        double angle = 0;
        benchmark::DoNotOptimize(Estimate(&angle, &image));
        benchmark::DoNotOptimize(angle);
    }
    Label(state, bits, scale);
}
BENCHMARK(EstimateSkew<tolmarix::rk220k::RK220K_EstimateSkew1>)
    ->Name("EstimateSkew1")
    ->Apply(DepthsAndScales);
BENCHMARK(EstimateSkew<tolmarix::rk220k::RK220K_EstimateSkew2>)
    ->Name("EstimateSkew2")
    ->Apply(DepthsAndScales);

void Rotate(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0)), scale = static_cast<int>(state.range(1));
    const auto rotate = tolmarix::rk220k::RotationFor(bits);
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Scan(bits, scale);
        ScanImage image = Record(pixels, bits, scale);
        state.ResumeTiming();
        benchmark::DoNotOptimize(rotate(kDegrees, &image));
        benchmark::ClobberMemory();
    }
    Label(state, bits, scale);
}
BENCHMARK(Rotate)->Apply(DepthsAndScales);

void MemcpyOfTheScan(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0)), scale = static_cast<int>(state.range(1));
    tolmarix::bench::MemcpyOf(state, Scan(bits, scale).size());
    state.SetLabel(std::to_string(bits) + " bits, " + (scale == 1 ? "1x" : "4x"));
}
BENCHMARK(MemcpyOfTheScan)->Apply(DepthsAndScales);

void DeskewImage(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0)), scale = static_cast<int>(state.range(1));
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Scan(bits, scale);
        state.ResumeTiming();
        benchmark::DoNotOptimize(tolmarix::rk220k::RK220K_DeskewImage(
            static_cast<uint32_t>(kWidth * scale),
            static_cast<uint32_t>(kLines * scale * PlanesOf(bits)), static_cast<uint32_t>(bits),
            pixels.data()));
        benchmark::ClobberMemory();
    }
    Label(state, bits, scale);
}
BENCHMARK(DeskewImage)->Apply(DepthsAndScales);

#if defined(TOLMARIX_BENCH_OPENCV)
// The scan as OpenCV holds an image: the planes of a line interleaved, a pixel's bytes together.
cv::Mat Interleaved(int bits, int scale) {
    const int planes = PlanesOf(bits);
    const int width = kWidth * scale, lines = kLines * scale;
    const std::vector<uint8_t>& scan = Scan(bits, scale);
    cv::Mat image(lines, width, CV_8UC(planes));
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < width; ++x)
            for (int p = 0; p < planes; ++p)
                image.ptr<uint8_t>(y)[x * planes + p] =
                    scan[(static_cast<size_t>(y) * planes + p) * width + x];
    return image;
}

// The rotation's own mapping from an output pixel to its source, the dark backing outside.
void OpenCvWarpAffine(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0)), scale = static_cast<int>(state.range(1));
    cv::setNumThreads(1);
    const cv::Mat source = Interleaved(bits, scale);
    cv::Mat turned(source.size(), source.type());
    const double theta = static_cast<float>(kDegrees * 3.14159265 / 180);
    const double s = std::sin(theta), c = std::cos(theta);
    const double cx = source.cols / 2, cy = source.rows / 2;
    const cv::Matx23d to_source(c, s, cx - c * cx - s * cy, -s, c, cy + s * cx - c * cy);
    for (auto _ : state) {
        cv::warpAffine(source, turned, to_source, turned.size(),
                       cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                       cv::Scalar::all(0));
        benchmark::DoNotOptimize(turned.data);
        benchmark::ClobberMemory();
    }
    Label(state, bits, scale);
}
BENCHMARK(OpenCvWarpAffine)->Apply(DepthsAndScales);
#endif

}  // namespace
