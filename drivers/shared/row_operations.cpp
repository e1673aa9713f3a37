/*
 * Repacks one image row, loading eight bytes into a 64-bit word where a word path exists and
 * finishing the remainder byte by byte. Load8 and Store8 make byte 0 the lowest on either byte
 * order, so the shifts and masks between them need no host variants. The word path and its tail
 * must agree bit for bit, because the row's length alone decides where one hands over to the
 * other. Loops are bounded by both spans, and nothing is remembered between calls.
 */
#include "drivers/shared/row_operations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace tolmarix::shared {
namespace {

// Eight bytes at a time in a 64-bit word, byte 0 the lowest, on any host.
uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    // Copying instead of casting the pointer lets p have any alignment, but eight bytes must be
    // readable there.
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

void Store8(uint8_t* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

constexpr uint64_t Bytes(uint8_t b) { return 0x0101010101010101ull * b; }

// The even bytes of a word (bytes 0, 2, 4, 6) side by side in its low four bytes.
uint64_t EvenBytes(uint64_t v) {
    // Each shift halves the gaps between the kept bytes: 0x7766554433221100 becomes
    // 0x0066004400220000, then 0x0000664400002200, then 0x66442200.
    v &= 0x00FF00FF00FF00FFull;
    v = (v | (v >> 8)) & 0x0000FFFF0000FFFFull;
    return (v | (v >> 16)) & 0x00000000FFFFFFFFull;
}

using Table = std::array<uint8_t, 256>;

constexpr Table MakeTable(uint8_t (*f)(unsigned)) {
    Table t{};
    for (unsigned i = 0; i < 256; ++i) t[i] = f(i);
    return t;
}

constexpr uint8_t ReverseBits(unsigned b) {
    unsigned r = 0;
    for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
    return static_cast<uint8_t>(r);
}

constexpr uint8_t SwapNibbles(unsigned b) { return static_cast<uint8_t>((b << 4) | (b >> 4)); }

// Bit k (k < 4) is bit 2k AND bit 2k + 1.
constexpr uint8_t PairedBits(unsigned b) {
    unsigned r = 0;
    for (int k = 0; k < 4; ++k) r |= ((b >> (2 * k)) & (b >> (2 * k + 1)) & 1u) << k;
    return static_cast<uint8_t>(r);
}

constexpr Table kReversedBits = MakeTable(ReverseBits);
constexpr Table kSwappedNibbles = MakeTable(SwapNibbles);
constexpr Table kPairedBits = MakeTable(PairedBits);

// Each byte of a word with its bits reversed, or its nibbles exchanged.
uint64_t ReverseBitsOfBytes(uint64_t v) {
    // Exchanges neighbouring bits, then pairs, then nibbles, so 0x01 goes through 0x02 and 0x08 to
    // 0x80. The masks stop bits from crossing into the next byte.
    v = ((v >> 1) & Bytes(0x55)) | ((v & Bytes(0x55)) << 1);
    v = ((v >> 2) & Bytes(0x33)) | ((v & Bytes(0x33)) << 2);
    return ((v >> 4) & Bytes(0x0F)) | ((v & Bytes(0x0F)) << 4);
}

uint64_t SwapNibblesOfBytes(uint64_t v) {
    return ((v >> 4) & Bytes(0x0F)) | ((v & Bytes(0x0F)) << 4);
}

template <uint64_t (*Word)(uint64_t)>
void TranslateWords(std::span<const uint8_t> in, std::span<uint8_t> out, const Table& table) {
    // Word and table must describe the same mapping, since up to seven trailing bytes go through
    // the table alone.
    const size_t n = std::min(in.size(), out.size());
    size_t i = 0;
    for (; i + 8 <= n; i += 8) Store8(out.data() + i, Word(Load8(in.data() + i)));
    for (; i < n; ++i) out[i] = table[in[i]];
}

// Eight pixels to one byte: a 1 for each pixel above the threshold. Per byte, x > t exactly when
// x + (255 - t) carries out of the byte; the carries are gathered by one multiplication.
struct Thresholder {
    explicit Thresholder(uint8_t threshold)
        : low(Bytes(static_cast<uint8_t>(255 - threshold)) & Bytes(0x7F)),
          high(Bytes(static_cast<uint8_t>(255 - threshold)) & Bytes(0x80)) {}

    uint64_t above(uint64_t x) const {
        // Adding only the low seven bits keeps a carry from spilling into the next byte. The carry
        // out of bit 7 is then the majority of both top bits and carry7. At threshold 128 the
        // addend is 127: pixel 129 makes 256 and carries, pixel 128 makes 255 and does not.
        const uint64_t carry7 = ((x & Bytes(0x7F)) + low) & Bytes(0x80);
        const uint64_t x7 = x & Bytes(0x80);
        return ((x7 & high) | (carry7 & (x7 | high))) >> 7;  // bit 8k: pixel k is above
    }
    static uint8_t HighFirst(uint64_t bits) {
        // The factor has bits at multiples of 9, so the flag at bit 8k lands on bit 63 - k, pixel
        // 0 highest. No two partial products share a bit, hence no carries disturb the top byte.
        return static_cast<uint8_t>((bits * 0x8040201008040201ull) >> 56);
    }
    static uint8_t LowFirst(uint64_t bits) {
        // Here the factor's bits sit at multiples of 7 from 7 to 56, which moves flag k to bit 56
        // + k, pixel 0 lowest.
        return static_cast<uint8_t>((bits * 0x0102040810204080ull) >> 56);
    }

    uint64_t low, high;
};

}  // namespace

void PackNibbles(std::span<const uint8_t> pixels, std::span<uint8_t> out, PackOrder order) {
    const size_t pairs = std::min(pixels.size() / 2, out.size());
    const uint8_t* p = pixels.data();
    uint8_t* o = out.data();
    const bool high = order == PackOrder::HighFirst;
    // Pixels 0xAB and 0xCD load as lane 0xCDAB and give 0xAC high first or 0xCA low first, in the
    // lane's low byte, where EvenBytes collects it. The masks also remove bits shifted in from the
    // neighbouring lane.
    auto nibbles = [high](uint64_t x) {  // in each 16-bit lane, the pair's byte
        return high ? (x & 0x00F000F000F000F0ull) | ((x >> 12) & 0x000F000F000F000Full)
                    : ((x >> 8) & 0x00F000F000F000F0ull) | ((x >> 4) & 0x000F000F000F000Full);
    };
    size_t c = 0;
    // Sixteen pixels, eight output bytes, at a time.
    for (; c + 8 <= pairs; c += 8) {
        const uint64_t lo = EvenBytes(nibbles(Load8(p + 2 * c)));
        const uint64_t hi = EvenBytes(nibbles(Load8(p + 2 * c + 8)));
        Store8(o + c, lo | (hi << 32));
    }
    for (; c < pairs; ++c)
        o[c] = high ? static_cast<uint8_t>((p[2 * c] & 0xF0) | (p[2 * c + 1] >> 4))
                    : static_cast<uint8_t>((p[2 * c + 1] & 0xF0) | (p[2 * c] >> 4));
    // The missing partner counts as 0, so its nibble is clear.
    if (c < out.size() && pixels.size() % 2 == 1) {  // a last pixel without a partner
        const uint8_t last = p[pixels.size() - 1];
        o[c++] = high ? (last & 0xF0) : (last >> 4);
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(c), out.end(), uint8_t{0});
}

void PackBits(std::span<const uint8_t> pixels, std::span<uint8_t> out, uint8_t threshold,
              PackOrder order) {
    const size_t bytes = std::min((pixels.size() + 7) / 8, out.size());
    const size_t full = std::min(pixels.size() / 8, bytes);
    const uint8_t* p = pixels.data();
    const Thresholder t(threshold);
    const bool high = order == PackOrder::HighFirst;
    if (high) {
        for (size_t c = 0; c < full; ++c) out[c] = Thresholder::HighFirst(t.above(Load8(p + 8 * c)));
    } else {
        for (size_t c = 0; c < full; ++c) out[c] = Thresholder::LowFirst(t.above(Load8(p + 8 * c)));
    }
    // Ten pixels make one full byte and a rest of 2, which fill bits 7 and 6 high first or bits 0
    // and 1 low first. Reading them singly avoids loading past the row's end.
    if (full < bytes) {  // the pixels of a last, partial byte
        unsigned v = 0;
        const size_t rest = pixels.size() - 8 * full;
        for (size_t k = 0; k < rest; ++k)
            v |= static_cast<unsigned>(p[8 * full + k] > threshold) << (high ? 7 - k : k);
        out[full] = static_cast<uint8_t>(v);
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(bytes), out.end(), uint8_t{0});
}

void HalveRow(std::span<const uint8_t> in, std::span<uint8_t> out, int bits) {
    const size_t n = std::min(in.size() / 2, out.size());
    const uint8_t* p = in.data();
    uint8_t* o = out.data();
    size_t i = 0;
    if (bits == 1) {
        // A set bit survives only if its neighbour is set too: 0x0D has the pairs 01, 11, 00, 00
        // from the low end and yields 0x02.
        for (; i < n; ++i)
            o[i] = static_cast<uint8_t>(kPairedBits[p[2 * i]] | (kPairedBits[p[2 * i + 1]] << 4));
        return;
    }
    for (; i + 8 <= n; i += 8)
        Store8(o + i, EvenBytes(Load8(p + 2 * i)) | (EvenBytes(Load8(p + 2 * i + 8)) << 32));
    for (; i < n; ++i) o[i] = p[2 * i];
}

void ByteReversedRow(std::span<const uint8_t> in, std::span<uint8_t> out) {
    const size_t n = std::min(in.size(), out.size());
    const uint8_t* p = in.data();
    uint8_t* o = out.data();
    size_t j = 0;
    // With n = 10 the word comes from bytes 2 to 9 and the tail supplies bytes 1 and 0. The output
    // must not overlap the input, as early stores would overwrite bytes still to be read.
    for (; j + 8 <= n; j += 8) Store8(o + j, __builtin_bswap64(Load8(p + n - 8 - j)));
    for (; j < n; ++j) o[j] = p[n - 1 - j];
}

void BitSwappedRow(std::span<const uint8_t> in, std::span<uint8_t> out, int bits) {
    if (bits == 1) {
        TranslateWords<ReverseBitsOfBytes>(in, out, kReversedBits);
    } else if (bits == 4) {
        TranslateWords<SwapNibblesOfBytes>(in, out, kSwappedNibbles);
    } else {
        std::memcpy(out.data(), in.data(), std::min(in.size(), out.size()));
    }
}

}  // namespace tolmarix::shared
