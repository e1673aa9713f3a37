// Device memory, firmware update and checksum requests, and the host's buffer checksum.
#include <array>
#include <cstddef>

#include "device/command_set1.h"
#include "device/command_set_layouts.h"

namespace tolmarix {

using namespace request;

int Cmd1_SetFlashAddress(uint32_t address) { return SendSplit(0x91, address); }

int Cmd1_BeginBufferWrite(uint32_t selector, uint32_t count) {
    return SendCountSelector(0x92, selector, count, kCountBits1);
}

int Cmd1_BeginBufferRead(uint32_t selector, uint32_t count) {
    return SendCountSelector(0x9A, selector, count, kCountBits1);
}

int Cmd1_BufferToFlash(uint32_t selector, uint32_t count) {
    return SendCountSelector(0x97, selector, count, kCountBits1);
}

int Cmd1_FlashToBuffer(uint32_t selector, uint32_t count) {
    return SendCountSelector(0xB4, selector, count, kCountBits1);
}

int Cmd1_SetDataLength(uint32_t count) {
    return Out(0xB1, Low16(count), Pack({{count >> 16, 0, kCountBits1}}));
}

int Cmd1_EraseFlash() { return Out(0x94); }
int Cmd1_FinishUpdate() { return Out(0x98); }
int Cmd1_SetFirmwareLength(uint32_t size) { return SendSplit(0xC1, size); }

int Cmd1_ReadFirmwareChecksum(uint32_t value) {
    // The device confirms the programmed image with 3 in byte 0; anything else is a refusal.
    const auto r = Read<4>(0xC2, Low16(value), High16(value));
    return r.ok && r.bytes[0] == 3 ? 1 : 0;
}

int Cmd1_ReadBufferChecksum(uint32_t selector, uint32_t count, uint32_t& checksum) {
    const auto r = Read<4>(0x43, Low16(count), CountSelector(count, selector, kCountBits1));
    checksum = r.le32();
    return r.ok;
}

namespace {

constexpr uint32_t kChecksumPolynomial = 0x12345789;
constexpr size_t kChecksumBlock = 16;

// The register holds the remainder, modulo x^32 + the polynomial, of the bits taken so far read
// as a polynomial over two elements. Table k holds, for each byte value v, v x^(8k) reduced:
// where a byte stands k bytes after it entered. A byte at a time, table 4 is the feedback of the
// top byte shifted out. A block of 16 bytes is the register moved up by 128 bits plus each byte
// moved up by its distance from the block's end: the lookups of the block's own bytes wait
// neither on each other nor on the register, and only the register's four wait on the block
// before.
using ChecksumTables = std::array<std::array<uint32_t, 256>, kChecksumBlock + 4>;

constexpr uint32_t ShiftOneByte(uint32_t c) {
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ kChecksumPolynomial : c << 1;
    return c;
}

constexpr ChecksumTables MakeChecksumTables() {
    ChecksumTables t{};
    for (uint32_t v = 0; v < 256; ++v) {
        t[0][v] = v;
        for (size_t k = 1; k < t.size(); ++k) t[k][v] = ShiftOneByte(t[k - 1][v]);
    }
    return t;
}

constexpr ChecksumTables kChecksumTables = MakeChecksumTables();

}  // namespace

uint32_t Cmd1_BufferChecksum(const uint8_t* buffer, uint32_t count) {
    // A shift register that takes the bits in, most significant first, and feeds back the
    // polynomial for each bit shifted out.
    const auto& t = kChecksumTables;
    uint32_t c = 0;
    size_t i = 0;
    for (; count - i >= kChecksumBlock; i += kChecksumBlock) {
        const uint8_t* b = buffer + i;
        // Four sums of four, so that no lookup waits on another's addition.
        const uint32_t r = t[19][c >> 24] ^ t[18][(c >> 16) & 0xFF] ^ t[17][(c >> 8) & 0xFF] ^
                           t[16][c & 0xFF];
        const uint32_t d0 = t[15][b[0]] ^ t[14][b[1]] ^ t[13][b[2]] ^ t[12][b[3]];
        const uint32_t d1 = t[11][b[4]] ^ t[10][b[5]] ^ t[9][b[6]] ^ t[8][b[7]];
        const uint32_t d2 = t[7][b[8]] ^ t[6][b[9]] ^ t[5][b[10]] ^ t[4][b[11]];
        // The last four bytes are still below the top: no feedback yet.
        const uint32_t d3 =
            uint32_t{b[12]} << 24 | uint32_t{b[13]} << 16 | uint32_t{b[14]} << 8 | b[15];
        c = r ^ ((d0 ^ d1) ^ (d2 ^ d3));
    }
    for (; i < count; ++i) c = ((c << 8) | buffer[i]) ^ t[4][c >> 24];  // the top byte fed back
    return c;
}

}  // namespace tolmarix
