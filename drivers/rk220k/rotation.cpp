#include "drivers/rk220k/rotation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "core/cpu_features.h"
#include "drivers/shared/working_storage.h"

#if defined(TOLMARIX_X86_SIMD)
#include <immintrin.h>
#endif

namespace tolmarix::rk220k {
namespace {

enum class Rounding { TowardZero, HalfUp };

// Pixels the vector path takes at a time; the column tables hold as many more entries.
constexpr int64_t kLanes = 8;

// The position as the test sees it: the float widened, plus 0.5 where the member rounds.
template <Rounding R>
double Widened(float v) {
    return R == Rounding::TowardZero ? static_cast<double>(v) : static_cast<double>(v) + 0.5;
}

// One coordinate of the sources of an output line: at column x the position
// v(x) = (column[x] + line) + centre, each sum in float, lies inside when its widened value is
// above -1 and below `limit` (a position that is not a number, or beyond any integer, never
// is), and then names the index that value truncated toward zero. Both sums round to nearest
// and the column's entry only rises or only falls with x, so v(x) does too: the columns inside
// form one interval, and so do the columns of one index.
template <Rounding R>
struct Coordinate {
    const float* column;
    float line;
    float centre;
    double limit;
    bool rising;  // v(x) never falls as x grows; else it never rises

    float At(int64_t x) const { return (column[x] + line) + centre; }
    bool AboveLow(int64_t x) const { return Widened<R>(At(x)) > -1.0; }
    bool BelowHigh(int64_t x) const { return Widened<R>(At(x)) < limit; }
    int64_t Index(int64_t x) const { return static_cast<int64_t>(Widened<R>(At(x))); }
};

// The first x in [from, to) for which `test` holds, for a test that holds from some x on.
template <class Test>
int64_t FirstHolding(int64_t from, int64_t to, Test test) {
    while (from < to) {
        const int64_t mid = from + (to - from) / 2;
        if (test(mid)) {
            to = mid;
        } else {
            from = mid + 1;
        }
    }
    return from;
}

struct Columns {
    int64_t first;
    int64_t end;
};

// The columns whose position lies inside. Where the position rises, the low test fails on a
// first stretch and the high test on a last one; where it falls, the other way round.
template <Rounding R>
Columns Inside(const Coordinate<R>& k, int64_t width) {
    const auto above = [&](int64_t x) { return k.AboveLow(x); };
    const auto below = [&](int64_t x) { return k.BelowHigh(x); };
    const auto not_above = [&](int64_t x) { return !k.AboveLow(x); };
    const auto not_below = [&](int64_t x) { return !k.BelowHigh(x); };
    if (k.rising) {
        const int64_t first = FirstHolding(0, width, above);
        return {first, FirstHolding(first, width, not_below)};
    }
    const int64_t first = FirstHolding(0, width, below);
    return {first, FirstHolding(first, width, not_above)};
}

// The source lines of the image being turned in place. Output line y is written over image line
// y once a copy of that line is kept: copies of the lines up to y that any later output line
// still reads stand in a ring, and each source line's bytes are found through `lines`, the
// image's own line until the line is copied, its copy from then on.
struct SourceLines {
    // How far ahead a block asks the memory for its sources: the source lines a block draws
    // from, this many lines on, which an output line as many lines on will start to read. Each
    // output line reads on where the lines before it left off in some hundred source lines,
    // more streams than the processor's own prefetching follows.
    static constexpr int64_t kAhead = 4;

    uint8_t* image;
    size_t line_bytes;
    const uint8_t** lines;

    const uint8_t* Line(int64_t line) const { return lines[line]; }
};

// Columns [x, end) whose source pixels lie side by side in one source line: the line's index
// and the column's less its own column stay the same.
struct Run {
    int64_t end;
    int64_t line;
    int64_t shift;
};

template <Rounding R>
Run RunPlain(const Coordinate<R>& ky, const Coordinate<R>& kx, int64_t x, int64_t end) {
    const int64_t line = ky.Index(x), shift = kx.Index(x) - x;
    while (++x < end && ky.Index(x) == line && kx.Index(x) - x == shift) {
    }
    return {x, line, shift};
}

// Columns [x, end) of an output line whose sources lie inside, each run copied whole.
template <int Planes, Rounding R, Run (*Next)(const Coordinate<R>&, const Coordinate<R>&, int64_t,
                                             int64_t)>
void CopyRuns(const Coordinate<R>& ky, const Coordinate<R>& kx, int64_t width,
              const SourceLines& source, uint8_t* out, int64_t x, int64_t end) {
    while (x < end) {
        const Run run = Next(ky, kx, x, end);
        const uint8_t* from = source.Line(run.line) + (x + run.shift);
        for (int p = 0; p < Planes; ++p)
            std::memcpy(out + p * width + x, from + p * width, static_cast<size_t>(run.end - x));
        x = run.end;
    }
}

// The same pixel by pixel, for angles whose runs are short.
template <int Planes, Rounding R>
void CopyPixels(const Coordinate<R>& ky, const Coordinate<R>& kx, int64_t width,
                const SourceLines& source, uint8_t* out, int64_t x, int64_t end) {
    for (; x < end; ++x) {
        const uint8_t* from = source.Line(ky.Index(x)) + kx.Index(x);
        for (int p = 0; p < Planes; ++p) out[p * width + x] = from[p * width];
    }
}

#if defined(TOLMARIX_X86_SIMD)
// The eight indices of eight positions, by the same widening and truncation as Index.
template <Rounding R>
__attribute__((target("avx2"))) __m256i Indices(__m256 v) {
    if constexpr (R == Rounding::TowardZero) {
        return _mm256_cvttps_epi32(v);
    } else {
        const __m256d half = _mm256_set1_pd(0.5);
        const __m256d low = _mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(v)), half);
        const __m256d high = _mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)), half);
        return _mm256_setr_m128i(_mm256_cvttpd_epi32(low), _mm256_cvttpd_epi32(high));
    }
}

// A coordinate's positions eight columns at a time, its constants held in registers (the
// bytes the rotation writes could otherwise be taken to change them).
template <Rounding R>
struct Lanes {
    __attribute__((target("avx2"))) explicit Lanes(const Coordinate<R>& k)
        : column(k.column), line(_mm256_set1_ps(k.line)), centre(_mm256_set1_ps(k.centre)) {}
    __attribute__((target("avx2"))) __m256 At(int64_t x) const {
        return _mm256_add_ps(_mm256_add_ps(_mm256_loadu_ps(column + x), line), centre);
    }
    const float* column;
    __m256 line;
    __m256 centre;
};

// The positions that name index k, as the float interval [low, high): for k >= 1 the widened
// position truncates to k exactly when the position itself lies in [k - h, k + 1 - h), h being
// the 0.5 the rounding members add (the sum is exact in double there); index 0 also takes the
// positions down to, not including, -1 - h. The bounds are exact floats below 2^23.
template <Rounding R>
struct IndexBounds {
    static constexpr float kHalf = R == Rounding::TowardZero ? 0.0f : 0.5f;
    // The float next above -1 - h: -1 + 2^-24, or -1.5 + 2^-23.
    static constexpr float kLowOfZero =
        R == Rounding::TowardZero ? -0x1.fffffep-1f : -0x1.7ffffep+0f;
    static float Low(int64_t k) { return k == 0 ? kLowOfZero : static_cast<float>(k) - kHalf; }
    static float High(int64_t k) { return static_cast<float>(k) + 1.0f - kHalf; }
};

// Lane by lane, whether the positions lie in [low, high).
__attribute__((target("avx2"))) __m256 Within(__m256 v, __m256 low, __m256 high) {
    return _mm256_and_ps(_mm256_cmp_ps(v, low, _CMP_GE_OQ), _mm256_cmp_ps(v, high, _CMP_LT_OQ));
}

__attribute__((target("avx2"))) __m256i Load32(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Columns [x, end) whose sources lie inside, pixel by pixel, their indices eight at a time.
template <int Planes, Rounding R>
__attribute__((target("avx2"))) void CopyPixelsVectors(const Coordinate<R>& ky,
                                                       const Coordinate<R>& kx, int64_t width,
                                                       const SourceLines& source, uint8_t* out,
                                                       int64_t x, int64_t end) {
    const Lanes<R> ly(ky), lx(kx);
    alignas(32) int32_t lines[kLanes], columns[kLanes];
    for (; x < end; x += kLanes) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(lines), Indices<R>(ly.At(x)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(columns), Indices<R>(lx.At(x)));
        const int64_t n = std::min(kLanes, end - x);
        for (int64_t j = 0; j < n; ++j) {
            const uint8_t* from = source.Line(lines[j]) + columns[j];
            for (int p = 0; p < Planes; ++p) out[p * width + x + j] = from[p * width];
        }
    }
}

// The most source lines a block of the vector path draws from.
constexpr int64_t kBlockLines = 4;

// Of 32 columns whose line positions are `sy` (eight a vector), those that lie on a line's side
// of its bound (at or above the low bound where the lines rise, below the high bound where they
// fall): those on the line or beyond, a byte each. The packs work within each half of the
// register, the permutation puts the columns back in order.
template <Rounding R>
__attribute__((target("avx2"), always_inline)) inline __m256i ColumnsReaching(const __m256* sy,
                                                                             int64_t line,
                                                                             bool rising) {
    using Bounds = IndexBounds<R>;
    const __m256 bound = _mm256_set1_ps(rising ? Bounds::Low(line) : Bounds::High(line));
    __m256 on[4];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        on[q] = rising ? _mm256_cmp_ps(sy[q], bound, _CMP_GE_OQ)
                       : _mm256_cmp_ps(sy[q], bound, _CMP_LT_OQ);
    const __m256i on01 =
        _mm256_packs_epi32(_mm256_castps_si256(on[0]), _mm256_castps_si256(on[1]));
    const __m256i on23 =
        _mm256_packs_epi32(_mm256_castps_si256(on[2]), _mm256_castps_si256(on[3]));
    return _mm256_permutevar8x32_epi32(_mm256_packs_epi16(on01, on23),
                                       _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// A block whose sources passed the tests: its first line and column, the direction the lines
// go, and where its output goes.
template <Rounding R>
struct Block {
    const Lanes<R>& ly;
    const SourceLines& source;
    int64_t line;
    int64_t step;
    int64_t column;
    int64_t x;
    int64_t width;
    uint8_t* out;
};

// The block's lines laid over each other, each further line over the columns from where it
// begins; `Span` lines after the first.
template <int Planes, Rounding R, int Halves, int Span>
__attribute__((target("avx2"), always_inline)) inline void LayLines(const Block<R>& b) {
    const uint8_t* from[Span + 1];
#pragma GCC unroll 4
    for (int k = 0; k <= Span; ++k) from[k] = b.source.Line(b.line + k * b.step) + b.column;
#pragma GCC unroll 2
    for (int h = 0; h < Halves; ++h) {
        const int64_t at = 32 * h;
        __m256i reaching[Span + 1];
        if constexpr (Span > 0) {
            __m256 sy[4];
#pragma GCC unroll 4
            for (int q = 0; q < 4; ++q) sy[q] = b.ly.At(b.x + at + q * kLanes);
#pragma GCC unroll 4
            for (int k = 1; k <= Span; ++k)
                reaching[k] = ColumnsReaching<R>(sy, b.line + k * b.step, b.step > 0);
        }
#pragma GCC unroll 3
        for (int p = 0; p < Planes; ++p) {
            __m256i v = Load32(from[0] + p * b.width + at);
#pragma GCC unroll 4
            for (int k = 1; k <= Span; ++k)
                v = _mm256_blendv_epi8(v, Load32(from[k] + p * b.width + at), reaching[k]);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(b.out + p * b.width + b.x + at), v);
        }
    }
}

// The columns [x, end) whose sources lie inside, a block of 32 (or 64) at a time where the
// block's sources are consecutive columns of one source line, or of up to four neighbouring
// lines, each line over the columns from where it begins (the line index only rises or only
// falls along the block). The block's first column gives the line and the source column it
// starts from, its last column the last line, and every column is tested against the bounds of
// the source column it should have; the block is then the lines' bytes laid over each other,
// 32 columns at a time. A block that fails, and the last columns, go pixel by pixel.
template <int Planes, Rounding R, int Halves>
__attribute__((target("avx2"))) void CopyNarrower(const Coordinate<R>& ky, const Coordinate<R>& kx,
                                                  int64_t width, const SourceLines& source,
                                                  uint8_t* out, int64_t x, int64_t end);

template <int Planes, Rounding R, int Halves>
__attribute__((target("avx2"))) void CopyBlocks(const Coordinate<R>& line_coordinate,
                                                const Coordinate<R>& column_coordinate,
                                                int64_t width, const SourceLines& source_lines,
                                                uint8_t* out, int64_t x, int64_t end) {
    using Bounds = IndexBounds<R>;
    constexpr int64_t kBlock = 32 * Halves;
    // Copies of their own, which the bytes written cannot be taken to change.
    const Coordinate<R> ky = line_coordinate, kx = column_coordinate;
    const SourceLines source = source_lines;
    const Lanes<R> ly(ky), lx(kx);
    const __m256 lanes = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const int64_t step = ky.rising ? 1 : -1;
    for (; x + kBlock <= end; x += kBlock) {
        const int64_t line = ky.Index(x), column = kx.Index(x);
        const int64_t span = (ky.Index(x + kBlock - 1) - line) * step;
        // Column x + j should take source column `column` + j: its position less j in the
        // bounds of `column`. From source column 1 on, the difference is exact wherever it lies
        // within them (a difference that rounds lies below 0).
        if (span >= kBlockLines || column < 1) {
            CopyNarrower<Planes, R, Halves>(ky, kx, width, source, out, x, x + kBlock);
            continue;
        }
        const __m256 low_x = _mm256_set1_ps(Bounds::Low(column));
        const __m256 high_x = _mm256_set1_ps(Bounds::High(column));
        __m256 good = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
#pragma GCC unroll 8
        for (int q = 0; q < 4 * Halves; ++q) {
            const __m256 column_of_lane = _mm256_add_ps(lanes, _mm256_set1_ps(8.0f * q));
            const __m256 shifted = _mm256_sub_ps(lx.At(x + q * kLanes), column_of_lane);
            good = _mm256_and_ps(good, Within(shifted, low_x, high_x));
        }
        if (_mm256_movemask_ps(good) != 0xFF) {
            CopyNarrower<Planes, R, Halves>(ky, kx, width, source, out, x, x + kBlock);
            continue;
        }
        const uintptr_t ahead =
            reinterpret_cast<uintptr_t>(source.image) +
            (static_cast<size_t>(line) + SourceLines::kAhead) * source.line_bytes +
            static_cast<size_t>(column);
        for (int p = 0; p < Planes; ++p)
            for (int h = 0; h < Halves; ++h) {
                const auto at = static_cast<size_t>(p * width + 32 * h);
                _mm_prefetch(reinterpret_cast<const char*>(ahead + at), _MM_HINT_T0);
            }
        const Block<R> block{ly, source, line, step, column, x, width, out};
        switch (span) {
            case 0: LayLines<Planes, R, Halves, 0>(block); break;
            case 1: LayLines<Planes, R, Halves, 1>(block); break;
            case 2: LayLines<Planes, R, Halves, 2>(block); break;
            default: LayLines<Planes, R, Halves, 3>(block); break;
        }
    }
    CopyNarrower<Planes, R, Halves>(ky, kx, width, source, out, x, end);
}

// What blocks of 64 columns leave goes by blocks of 32, what those leave pixel by pixel.
template <int Planes, Rounding R, int Halves>
__attribute__((target("avx2"))) void CopyNarrower(const Coordinate<R>& ky, const Coordinate<R>& kx,
                                                  int64_t width, const SourceLines& source,
                                                  uint8_t* out, int64_t x, int64_t end) {
    if constexpr (Halves == 2) CopyBlocks<Planes, R, 1>(ky, kx, width, source, out, x, end);
    else CopyPixelsVectors<Planes, R>(ky, kx, width, source, out, x, end);
}
#endif

// How a line's inside columns are copied: in runs (or blocks of runs) where the angle is small
// enough for runs to be long, else pixel by pixel; with the processor's vector instructions or
// without.
enum class Way { Runs, Pixels, Blocks, WideBlocks, VectorPixels };

// Output line y, every plane: zeros where the source lies outside (all but `inside`), the rest
// copied.
template <int Planes, Rounding R, Way W>
void RotateLine(const Coordinate<R>& ky, const Coordinate<R>& kx, int64_t width,
                const SourceLines& source, uint8_t* out, Columns inside) {
    for (int p = 0; p < Planes; ++p) {
        uint8_t* plane = out + p * width;
        std::memset(plane, 0, static_cast<size_t>(inside.first));
        std::memset(plane + inside.end, 0, static_cast<size_t>(width - inside.end));
    }
    const int64_t x = inside.first, end = inside.end;
    if constexpr (W == Way::Runs)
        CopyRuns<Planes, R, RunPlain<R>>(ky, kx, width, source, out, x, end);
    if constexpr (W == Way::Pixels) CopyPixels<Planes, R>(ky, kx, width, source, out, x, end);
#if defined(TOLMARIX_X86_SIMD)
    if constexpr (W == Way::Blocks) CopyBlocks<Planes, R, 1>(ky, kx, width, source, out, x, end);
    if constexpr (W == Way::WideBlocks)
        CopyBlocks<Planes, R, 2>(ky, kx, width, source, out, x, end);
    if constexpr (W == Way::VectorPixels)
        CopyPixelsVectors<Planes, R>(ky, kx, width, source, out, x, end);
#endif
}

template <int Planes, Rounding R>
int Rotate(double angle, ScanImage* image) {
    if (image == nullptr || image->data == nullptr) return TOLMARIX_BMP_NO_RECORD;
    if (angle == 0.0) return TOLMARIX_OK;
    const int64_t width = image->width;
    const int64_t lines = image->height / Planes;
    if (width <= 0 || lines <= 0) return TOLMARIX_OK;
    const int64_t cx = width / 2;
    const int64_t cy = lines / 2;

    const auto theta = static_cast<float>(angle * 3.14159265 / 180);
    const auto s = static_cast<float>(std::sin(static_cast<double>(theta)));
    const auto c = static_cast<float>(std::cos(static_cast<double>(theta)));

    // The products once per column and once per line, so that a pixel costs two additions per
    // coordinate. Sized to the image: the tables serve any width and any number of lines. The
    // column tables run on by a vector's lanes, read past the last column and never used.
    const auto columns = static_cast<size_t>(width + kLanes);
    const auto table_size = 2 * columns + 2 * static_cast<size_t>(lines);
    const std::unique_ptr<float[]> tables(new (std::nothrow) float[table_size]());
    const std::unique_ptr<Columns[]> inside(
        new (std::nothrow) Columns[static_cast<size_t>(lines)]);
    if (!tables || !inside) return TOLMARIX_FAILURE;
    float* column1 = tables.get();
    float* column2 = column1 + columns;
    float* line1 = column2 + columns;
    float* line2 = line1 + lines;
    for (int64_t x = 0; x < width; ++x) {
        column1[x] = -s * static_cast<float>(x - cx);
        column2[x] = c * static_cast<float>(x - cx);
    }
    for (int64_t y = 0; y < lines; ++y) {
        line1[y] = c * static_cast<float>(y - cy);
        line2[y] = s * static_cast<float>(y - cy);
    }

    // Source line position sy = column1[x] + line1[y] + cy, column position
    // sx = column2[x] + line2[y] + cx; the last column counts as outside. For each output line
    // the columns whose sources lie inside, and how far back the earliest source line lies:
    // the ring keeps that many lines and one more.
    Coordinate<R> ky{column1, 0.0f, static_cast<float>(cy), static_cast<double>(lines), -s >= 0};
    Coordinate<R> kx{column2, 0.0f, static_cast<float>(cx), static_cast<double>(width - 1), c >= 0};
    int64_t back = 0;
    for (int64_t y = 0; y < lines; ++y) {
        ky.line = line1[y];
        kx.line = line2[y];
        const Columns in_y = Inside(ky, width), in_x = Inside(kx, width);
        const int64_t first = std::max(in_y.first, in_x.first);
        const int64_t end = std::max(first, std::min(in_y.end, in_x.end));
        inside[y] = {first, end};
        if (first < end) back = std::max(back, y - std::min(ky.Index(first), ky.Index(end - 1)));
    }
    const size_t line_bytes = static_cast<size_t>(width) * Planes;
    const auto kept = static_cast<size_t>(std::min(lines, back + 1));
    const auto ring = shared::AllocateWorkingStorage(line_bytes * kept);
    const std::unique_ptr<const uint8_t*[]> line_at(
        new (std::nothrow) const uint8_t*[static_cast<size_t>(lines)]);
    if (!ring || !line_at) return TOLMARIX_FAILURE;
    for (int64_t y = 0; y < lines; ++y)
        line_at[y] = image->data + static_cast<size_t>(y) * line_bytes;
    const SourceLines source{image->data, line_bytes, line_at.get()};

    // Runs are long where the line index changes only every few tens of columns and the source
    // column keeps in step with the output column as long (up to some 5 degrees).
    const bool long_runs = std::fabs(s) <= 0.09f && c >= 0.99f;
#if defined(TOLMARIX_X86_SIMD)
    // The vector path's index bounds are exact floats below 2^23.
    constexpr int64_t kExactFloats = int64_t{1} << 22;
    const bool vectors = Avx2Usable() && width < kExactFloats && lines < kExactFloats;
#else
    const bool vectors = false;
#endif
    // Blocks of 64 columns where they mostly draw from two or three lines (up to some 2
    // degrees), else of 32.
    const bool wide = std::fabs(s) <= 0.035f;
    const auto rotate_line =
        vectors ? (long_runs ? (wide ? RotateLine<Planes, R, Way::WideBlocks>
                                     : RotateLine<Planes, R, Way::Blocks>)
                             : RotateLine<Planes, R, Way::VectorPixels>)
                : (long_runs ? RotateLine<Planes, R, Way::Runs>
                             : RotateLine<Planes, R, Way::Pixels>);
    for (int64_t y = 0; y < lines; ++y) {
        uint8_t* out = image->data + static_cast<size_t>(y) * line_bytes;
        uint8_t* copy = ring.get() + static_cast<size_t>(y) % kept * line_bytes;
        std::memcpy(copy, out, line_bytes);
        line_at[y] = copy;
        ky.line = line1[y];
        kx.line = line2[y];
        rotate_line(ky, kx, width, source, out, inside[y]);
    }
    return TOLMARIX_OK;
}

}  // namespace

int RK220K_RotatePlanes3(double angle, ScanImage* image) {
    return Rotate<3, Rounding::TowardZero>(angle, image);
}

int RK220K_RotatePlanes2(double angle, ScanImage* image) {
    return Rotate<2, Rounding::HalfUp>(angle, image);
}

int RK220K_RotatePlane1(double angle, ScanImage* image) {
    return Rotate<1, Rounding::HalfUp>(angle, image);
}

Rotation RotationFor(int depth) {
    if (depth == 24) return RK220K_RotatePlanes3;
    if (depth == 16) return RK220K_RotatePlanes2;
    return RK220K_RotatePlane1;
}

}  // namespace tolmarix::rk220k
