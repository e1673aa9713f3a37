/*
 * Corrects lines of 8-bit pixels with per-level, per-column offsets. BuildShadingLineTable turns
 * the model into lookup tables, and RK220G_CorrectLine applies them, 32 pixels at a time where
 * AVX2 is usable and one by one otherwise; both paths must give the same pixels. The table is a
 * derived copy, so it has to be built again after the model changes before a line is corrected.
 * RK220G_CorrectLineAtLevel works from the model directly and needs no table.
 */
#include "drivers/rk220g/shading_correction.h"

#include <algorithm>
#include <cstdint>

#include "core/cpu_features.h"

#if defined(TOLMARIX_X86_SIMD)
#include <immintrin.h>
#endif

namespace tolmarix::rk220g {
namespace {

constexpr int kGreys = 256;
constexpr int kLastLevel = static_cast<int>(kShadingLevels) - 1;

int64_t Limited(int64_t v) { return std::clamp<int64_t>(v, 0, 255); }

// The columns corrected, and the rows of the table they read: 1728 columns at 200 and 158 DPI,
// 864 at 100 DPI taking every second column.
struct LineShape {
    // A width of 0 marks a resolution that is not corrected; RK220G_CorrectLine returns on it.
    int width = 0;
    int step = 1;
};

LineShape ShapeOf(int resolution) {
    if (resolution == 200 || resolution == 158) return {kShadingColumns, 1};
    if (resolution == 100) return {kShadingColumns / 2, 2};
    return {};
}

void CorrectPlain(uint8_t* px, LineShape shape, const ShadingLineTable& t) {
    for (int c = kUncorrectedEdge; c < shape.width - kUncorrectedEdge; ++c) {
        const int p = px[c];
        const int b = t.band[p];
        const int column = c * shape.step;
        // The index runs from 0 to 765, the size of `result`, so no clamping is needed here. Grey
        // 100 with correction -7 reads entry 348, which holds 93 unless that is already in the
        // white range. A grey without a band reads the zero row and keeps its value up to the same
        // white limit.
        px[c] = t.result[p + t.full.raise[b][column] - t.full.lower[b][column] + 255];
    }
}

#if defined(TOLMARIX_X86_SIMD)
// Folds the vector in halves, 32 bytes to 16, 8, 4, 2 and then 1, so the minimum ends in the
// lowest byte.
__attribute__((target("avx2"))) uint8_t Lowest(__m256i v) {
    __m128i m = _mm_min_epu8(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 8));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 4));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 2));
    m = _mm_min_epu8(m, _mm_srli_si128(m, 1));
    return static_cast<uint8_t>(_mm_cvtsi128_si32(m));
}

// The complement turns the largest byte into the smallest, so Lowest can find it.
__attribute__((target("avx2"))) uint8_t Highest(__m256i v) {
    return static_cast<uint8_t>(255 - Lowest(_mm256_xor_si256(v, _mm256_set1_epi8(-1))));
}

__attribute__((target("avx2"))) __m256i Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// 32 greys at a time, without a lookup per grey. The first levels that the darkest and the
// brightest of them reach bound those that any of them does: starting from the brightest one's
// band's parts, each band from the darkest one's on, up to the brightest one's, adds its step on
// the greys that reach it.
template <int Columns>
__attribute__((target("avx2"))) void CorrectVectors(uint8_t* px,
                                                    const ShadingLineTable::Parts<Columns>& parts,
                                                    const ShadingLineTable& t) {
    const __m256i corrected_from = _mm256_set1_epi8(static_cast<char>(t.corrected_from));
    const __m256i all = _mm256_set1_epi8(-1);
    // A limit of 256 means no whitening and does not fit in a byte, so that case is kept as a flag
    // and the step is skipped.
    const bool whitens = t.white_from <= 255;
    const __m256i white_from = _mm256_set1_epi8(static_cast<char>(whitens ? t.white_from : 0));
    // 1696 pixels make 53 vectors and 832 make 26, so the loop needs no remainder and stays off
    // the right edge.
    static_assert((Columns - 2 * kUncorrectedEdge) % 32 == 0, "whole vectors of 32 pixels");
    for (int c = kUncorrectedEdge; c < Columns - kUncorrectedEdge; c += 32) {
        const __m256i p = Load(px + c);
        // first_level does not fall as greys rise, so first <= last. `last` may be 16, the zero
        // row, while the loop below stops at 15, the last entry of `reach` and of the steps.
        const int first = t.first_level[Lowest(p)], last = t.first_level[Highest(p)];
        __m256i up = Load(parts.raise[last].data() + c), down = Load(parts.lower[last].data() + c);
        for (int k = first; k < last; ++k) {
            // A minimum equal to p means p <= reach as unsigned bytes; AVX2's own greater-than
            // compare for bytes is signed.
            const __m256i in = _mm256_cmpeq_epi8(_mm256_min_epu8(p, Load(t.reach[k].data())), p);
            // The steps cancel in pairs. With first 3 and last 5, a grey of band 4 passes only k =
            // 4, and raise[5] ^ (raise[4] ^ raise[5]) leaves raise[4].
            up = _mm256_xor_si256(up, _mm256_and_si256(in, Load(parts.raise_step[k].data() + c)));
            down =
                _mm256_xor_si256(down, _mm256_and_si256(in, Load(parts.lower_step[k].data() + c)));
        }
        // 255 is excluded explicitly because it passes the lower limit and could still fall in a
        // band when a level is 255 or more.
        const __m256i corrected =
            _mm256_andnot_si256(_mm256_cmpeq_epi8(p, all),
                                _mm256_cmpeq_epi8(_mm256_max_epu8(p, corrected_from), p));
        // At most one of the two parts is nonzero for a pixel, so the saturating steps do not
        // disturb each other: 250 + 20 gives 255, 5 - 9 gives 0.
        __m256i v = _mm256_subs_epu8(_mm256_adds_epu8(p, _mm256_and_si256(up, corrected)),
                                     _mm256_and_si256(down, corrected));
        if (whitens) v = _mm256_or_si256(v, _mm256_cmpeq_epi8(_mm256_max_epu8(v, white_from), v));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + c), v);
    }
}
#endif

// The parts of every band for the given columns of the model.
template <int Columns>
void BuildParts(const ShadingModel& model, int step, ShadingLineTable::Parts<Columns>& parts) {
    for (int b = 0; b <= kLastLevel; ++b)
        for (int c = 0; c < Columns; ++c) {
            // 64 bits, so that negating the lowest 32-bit value cannot overflow. Limiting a part
            // to 255 loses nothing, as 255 already drives any grey to the end of the range.
            const int64_t d = model.corrections[b][c * step];
            parts.raise[b][c] = static_cast<uint8_t>(std::clamp<int64_t>(d, 0, 255));
            parts.lower[b][c] = static_cast<uint8_t>(std::clamp<int64_t>(-d, 0, 255));
        }
    // The zero row must be filled before the steps are built, because band 15's step reads it.
    parts.raise[ShadingLineTable::kNoBand].fill(0);
    parts.lower[ShadingLineTable::kNoBand].fill(0);
    for (int b = 0; b <= kLastLevel; ++b)
        for (int c = 0; c < Columns; ++c) {
            parts.raise_step[b][c] = parts.raise[b][c] ^ parts.raise[b + 1][c];
            parts.lower_step[b][c] = parts.lower[b][c] ^ parts.lower[b + 1][c];
        }
}

}  // namespace

void BuildShadingLineTable(const ShadingModel& model, ShadingLineTable& t) {
    const auto& L = model.levels;
    BuildParts(model, 1, t.full);
    BuildParts(model, 2, t.half);
    int64_t highest = INT64_MIN;
    for (int b = 0; b <= kLastLevel; ++b) {
        // Running maximum: levels 10, 30, 20 give reaches 10, 30, 30, so the third level gets no
        // greys of its own.
        highest = std::max<int64_t>(highest, L[b]);
        t.reach[b].fill(static_cast<uint8_t>(std::clamp<int64_t>(highest, 0, 255)));
    }
    // The first level at or above a grey never comes before that of a darker grey, levels in
    // order or not, so one walk over the greys and the levels together finds them all.
    const int64_t lowest = static_cast<int64_t>(L[0]) - 5;
    int k = 0;
    // With L0 = 10 and L1 = 30, greys 0 to 5 get no band, 6 to 10 get band 0 and 11 to 30 band 1.
    for (int p = 0; p < kGreys; ++p) {
        while (k <= kLastLevel && L[k] < p) ++k;
        t.first_level[p] = static_cast<uint8_t>(k);
        const bool corrected = p > lowest && k <= kLastLevel && p != 255;
        t.band[p] = static_cast<uint8_t>(corrected ? k : ShadingLineTable::kNoBand);
    }
    t.corrected_from = static_cast<uint8_t>(std::clamp<int64_t>(lowest + 1, 0, 255));
    // An L15 of 240 turns results from 240 up into 255; a level above 255 gives 256, which no
    // result reaches.
    t.white_from = static_cast<int>(std::clamp<int64_t>(L[kLastLevel], 0, kGreys));
    for (int i = 0; i < static_cast<int>(t.result.size()); ++i) {
        const int64_t v = Limited(i - 255);
        t.result[i] = static_cast<uint8_t>(v >= t.white_from ? 255 : v);
    }
}

int RK220G_CorrectLine(std::span<uint8_t> line, int resolution, const ShadingLineTable& table) {
    const LineShape shape = ShapeOf(resolution);
    // The answer is 0 here too, so a caller cannot tell a skipped line from a corrected one.
    if (shape.width == 0 || line.size() < static_cast<size_t>(shape.width)) return 0;
#if defined(TOLMARIX_X86_SIMD)
    if (Avx2Usable()) {
        if (shape.step == 1) CorrectVectors(line.data(), table.full, table);
        else CorrectVectors(line.data(), table.half, table);
        return 0;
    }
#endif
    CorrectPlain(line.data(), shape, table);
    return 0;
}

// Uses one level's row for all greys, without bands and without the whitening at L15.
int RK220G_CorrectLineAtLevel(std::span<uint8_t> line, int level, const ShadingModel& model) {
    if (level < 1 || level > static_cast<int>(kShadingLevels)) return 0;
    if (line.size() < static_cast<size_t>(kShadingColumns)) return 0;
    const int32_t* d = model.corrections[static_cast<size_t>(level - 1)].data();
    for (int c = kUncorrectedEdge; c < kShadingColumns - kUncorrectedEdge; ++c)
        line[c] = static_cast<uint8_t>(Limited(line[c] + static_cast<int64_t>(d[c])));
    return 0;
}

bool ShadingLevelsRise(const ShadingModel& model) {
    const auto& L = model.levels;
    // Equal neighbours pass the sort test, so the second test is what rejects a flat model, such
    // as 128 at all levels.
    return std::is_sorted(L.begin(), L.end()) && L.back() > L.front();
}

}  // namespace tolmarix::rk220g
