#include "drivers/rk220k/three_colour.h"

#include <array>
#include <cstring>

#include "core/cpu_features.h"

#if defined(TOLMARIX_X86_SIMD)
#include <immintrin.h>
#endif

namespace tolmarix::rk220k {
namespace {

// Eight pixels at a time, one to a byte of a 64-bit word in memory order (the lowest byte the
// leftmost pixel): a word of the format holds them last pixel first, so bit m of its bytes
// belongs to byte 7 - m.
constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;
constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;  // little-endian: the byte at p lowest
}

void Store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, sizeof v); }

// The high bit of each byte whose value is above 128: the high bit set and some other bit too
// (the low seven bits plus 0x7F carry into the high bit unless they are all 0, never beyond).
uint64_t Above128(uint64_t v) { return v & ((v & kLows) + kLows) & kHighs; }

// The high bits of the eight bytes, byte t's as bit 7 - t: the product puts each byte's bit at
// its own place among bits 56 to 63, and no two partial products meet there or carry into it.
uint8_t HighBitsLastFirst(uint64_t highs) {
    return static_cast<uint8_t>((((highs >> 7) & kOnes) * 0x8040201008040201u) >> 56);
}

// Bit m of a byte spread to byte 7 - m of a word, as 0 or 1.
constexpr std::array<uint64_t, 256> MakeSpread() {
    std::array<uint64_t, 256> spread{};
    for (unsigned v = 0; v < 256; ++v)
        for (unsigned m = 0; m < 8; ++m) spread[v] |= uint64_t{(v >> m) & 1u} << (8 * (7 - m));
    return spread;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpread();

// Both bits black (0), neither white (1), one red (2), for the eight pixels of a word.
static_assert(kCodeBlack == 0 && kCodeWhite == 1 && kCodeRed == 2);
uint64_t CodesOfWord(const uint8_t* word) {
    const uint64_t low = kSpread[word[0]], high = kSpread[word[1]];
    return ((low ^ high) << 1) | ((low | high) ^ kOnes);
}

#if defined(TOLMARIX_X86_SIMD)
// Four words at a time into 32 codes: each byte of a word copied to the eight bytes of its
// pixels, each byte's own bit picked, and the two bits turned into the code.
__attribute__((target("avx2"))) const uint8_t* UnpackFours(const uint8_t* words,
                                                           const uint8_t* end, uint8_t*& to) {
    // The block for words j to j + 3 holds them last first; in a word, byte t is pixel 7 - t.
    const __m256i lows = _mm256_setr_epi64x(0x0606060606060606, 0x0404040404040404,
                                            0x0202020202020202, 0x0000000000000000);
    const __m256i highs = _mm256_add_epi8(lows, _mm256_set1_epi8(1));
    const __m256i bits = _mm256_set1_epi64x(0x0102040810204080);
    const __m256i ones = _mm256_set1_epi8(1), twos = _mm256_set1_epi8(2);
    for (; end - words >= 8; words += 8) {
        int64_t four;
        std::memcpy(&four, words, sizeof four);
        const __m256i v = _mm256_set1_epi64x(four);
        const __m256i a =
            _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(v, lows), bits), bits);
        const __m256i b =
            _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(v, highs), bits), bits);
        const __m256i codes = _mm256_or_si256(_mm256_and_si256(_mm256_xor_si256(a, b), twos),
                                              _mm256_andnot_si256(_mm256_or_si256(a, b), ones));
        to -= 32;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), codes);
    }
    return words;
}
#endif

}  // namespace

void PackThreeColour(const uint8_t* raw, uint32_t width, int64_t lines, uint8_t* out) {
    const uint32_t words = width / 8;
    const uint64_t line_bytes = ThreeColourLineBytes(width);
    for (int64_t i = 0; i < lines; ++i) {
        const int64_t line = lines - 1 - i;
        const uint8_t* s1 = raw + static_cast<uint64_t>(2 * line) * width;
        const uint8_t* s2 = s1 + width;
        uint8_t* o = out + static_cast<uint64_t>(i) * line_bytes;
        for (uint32_t j = 0; j < words; ++j) {
            const uint32_t left = width - 8 - 8 * j;  // column of pixel 7
            const uint64_t a = Load64(s1 + left), b = Load64(s2 + left);
            const uint64_t first_above = Above128(a);
            const uint64_t white = first_above & Above128(b);
            const uint64_t red = first_above & ~b & kHighs;  // second below 128
            const uint64_t not_white = ~white & kHighs;
            const uint64_t black = not_white & ~red;
            // Red owns bit m in a word at an even place, bit m + 8 at an odd one.
            const bool even = (j & 1) == 0;
            o[2 * j] = HighBitsLastFirst(even ? not_white : black);
            o[2 * j + 1] = HighBitsLastFirst(even ? black : not_white);
        }
        if (2ull * words < line_bytes) std::memset(o + 2 * words, 0, line_bytes - 2ull * words);
    }
}

void UnpackThreeColourLine(const uint8_t* words, uint32_t width, uint8_t* row) {
    const uint32_t count = width / 8;
    std::memset(row, kCodeWhite, width - 8 * count);  // columns no word holds
    const uint8_t* const end = words + 2 * count;
    uint8_t* to = row + width;  // the words fill the line from its end
#if defined(TOLMARIX_X86_SIMD)
    if (Avx2Usable()) words = UnpackFours(words, end, to);
#endif
    for (; words != end; words += 2) {
        to -= 8;
        Store64(to, CodesOfWord(words));
    }
}

void RK220K_UnpackThreeColor(const ScanImage* image, uint8_t* codes) {
    if (image == nullptr || image->data == nullptr || codes == nullptr) return;
    if (image->bits != kThreeColourBits || image->width <= 0 || image->height <= 0) return;
    const auto width = static_cast<uint32_t>(image->width);
    const auto height = static_cast<uint64_t>(image->height);
    const uint64_t line_bytes = ThreeColourLineBytes(width);
    for (uint64_t i = 0; i < height; ++i)
        UnpackThreeColourLine(image->data + i * line_bytes, width, codes + (height - 1 - i) * width);
}

}  // namespace tolmarix::rk220k
