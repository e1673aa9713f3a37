/*
 * Turns one row of pixels into another: 8-bit pixels into packed nibbles or bits, packed rows to
 * half their width, and packed rows into mirrored byte or bit order. The functions keep no state,
 * and each works only as far as both spans reach. The two packers also clear whatever is left of
 * the output, while the other functions leave it untouched, so their caller has to deal with it.
 */
#include "drivers/rk220/row_operations.h"

#include <algorithm>
#include <array>

namespace tolmarix::rk220 {
namespace {

using Table = std::array<uint8_t, 256>;

// Being constexpr, this runs at compile time for the three tables below, so a lookup costs no
// start-up work and has no initialisation order to respect.
constexpr Table MakeTable(uint8_t (*f)(unsigned)) {
    Table t{};
    for (unsigned i = 0; i < 256; ++i) t[i] = f(i);
    return t;
}

constexpr uint8_t ReverseBits(unsigned b) {
    unsigned r = 0;
    // Bit k lands at 7 - k, so 0x16 becomes 0x68.
    for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
    return static_cast<uint8_t>(r);
}

// The cast drops the old high nibble that the left shift pushes past bit 7: 0x3A gives 0x3A3, cut
// to 0xA3.
constexpr uint8_t SwapNibbles(unsigned b) { return static_cast<uint8_t>((b << 4) | (b >> 4)); }

// Bit k (k < 4) is bit 2k AND bit 2k + 1.
constexpr uint8_t PairedBits(unsigned b) {
    unsigned r = 0;
    // For 0xD3 (11 01 00 11) only the lowest and the highest pair have both bits set, which gives
    // 0x9.
    for (int k = 0; k < 4; ++k) r |= ((b >> (2 * k)) & (b >> (2 * k + 1)) & 1u) << k;
    return static_cast<uint8_t>(r);
}

constexpr Table kReversedBits = MakeTable(ReverseBits);
constexpr Table kSwappedNibbles = MakeTable(SwapNibbles);
constexpr Table kPairedBits = MakeTable(PairedBits);

void Translate(std::span<const uint8_t> in, std::span<uint8_t> out, const Table& table) {
    const size_t n = std::min(in.size(), out.size());
    for (size_t i = 0; i < n; ++i) out[i] = table[in[i]];
}

}  // namespace

void PackNibbles(std::span<const uint8_t> pixels, std::span<uint8_t> out, PackOrder order) {
    const size_t pairs = std::min(pixels.size() / 2, out.size());
    const uint8_t* p = pixels.data();
    uint8_t* o = out.data();
    // The pixels 0xAB and 0xCD become 0xAC with the high nibble first and 0xCA otherwise; the low
    // four bits of each pixel are lost.
    if (order == PackOrder::HighFirst) {
        for (size_t c = 0; c < pairs; ++c)
            o[c] = static_cast<uint8_t>((p[2 * c] & 0xF0) | (p[2 * c + 1] >> 4));
    } else {
        for (size_t c = 0; c < pairs; ++c)
            o[c] = static_cast<uint8_t>((p[2 * c + 1] & 0xF0) | (p[2 * c] >> 4));
    }
    size_t done = pairs;
    if (done < out.size() && pixels.size() % 2 == 1) {  // a last pixel without a partner
        const uint8_t last = p[pixels.size() - 1];
        o[done++] = order == PackOrder::HighFirst ? (last & 0xF0) : (last >> 4);
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), uint8_t{0});
}

void PackBits(std::span<const uint8_t> pixels, std::span<uint8_t> out, uint8_t threshold,
              PackOrder order) {
    const size_t bytes = std::min((pixels.size() + 7) / 8, out.size());
    const uint8_t* p = pixels.data();
    const size_t full = std::min(pixels.size() / 8, bytes);
    const bool high = order == PackOrder::HighFirst;
    // The comparison is strict: a pixel equal to the threshold gives 0, and a threshold of 255
    // gives an all-zero row.
    for (size_t c = 0; c < full; ++c, p += 8) {
        unsigned v = 0;
        if (high) {
            for (int k = 0; k < 8; ++k) v |= static_cast<unsigned>(p[k] > threshold) << (7 - k);
        } else {
            for (int k = 0; k < 8; ++k) v |= static_cast<unsigned>(p[k] > threshold) << k;
        }
        out[c] = static_cast<uint8_t>(v);
    }
    if (full < bytes) {  // the pixels of a last, partial byte
        unsigned v = 0;
        // Here `full` is pixels.size() / 8, so 1 to 7 pixels remain, and p already points at the
        // first of them.
        const size_t rest = pixels.size() - 8 * full;
        for (size_t k = 0; k < rest; ++k)
            v |= static_cast<unsigned>(p[k] > threshold) << (high ? 7 - k : k);
        out[full] = static_cast<uint8_t>(v);
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(bytes), out.end(), uint8_t{0});
}

void HalveRow(std::span<const uint8_t> in, std::span<uint8_t> out, int bits) {
    const size_t n = std::min(in.size() / 2, out.size());
    const uint8_t* p = in.data();
    uint8_t* o = out.data();
    if (bits == 1) {
        for (size_t i = 0; i < n; ++i)
            o[i] = static_cast<uint8_t>(kPairedBits[p[2 * i]] | (kPairedBits[p[2 * i + 1]] << 4));
    } else {
        for (size_t i = 0; i < n; ++i) o[i] = p[2 * i];
    }
}

// The spans must not overlap, as std::reverse_copy requires. When the output is shorter, the
// input's last bytes are the ones dropped.
void ByteReversedRow(std::span<const uint8_t> in, std::span<uint8_t> out) {
    const size_t n = std::min(in.size(), out.size());
    std::reverse_copy(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n), out.begin());
}

void BitSwappedRow(std::span<const uint8_t> in, std::span<uint8_t> out, int bits) {
    if (bits == 1) {
        Translate(in, out, kReversedBits);
    } else if (bits == 4) {
        Translate(in, out, kSwappedNibbles);
    } else {
        // At 8 bits a byte is a single pixel, so there is nothing to reorder within it.
        std::copy_n(in.begin(), std::min(in.size(), out.size()), out.begin());
    }
}

}  // namespace tolmarix::rk220
