// Device memory, firmware update and checksum requests, and the host's buffer checksum.
#include <array>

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

// The register's change over eight shifts, by its top byte: after eight steps the byte's bits
// have left the register and only the feedback they caused remains.
constexpr std::array<uint32_t, 256> MakeChecksumTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t top = 0; top < 256; ++top) {
        uint32_t c = top << 24;
        for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ kChecksumPolynomial : c << 1;
        table[top] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kChecksumTable = MakeChecksumTable();

}  // namespace

uint32_t Cmd1_BufferChecksum(const uint8_t* buffer, uint32_t count) {
    // A shift register that takes the bits in, most significant first, and feeds back the
    // polynomial for each bit shifted out; a byte at a time, the new bits enter the low byte.
    uint32_t c = 0;
    for (uint32_t i = 0; i < count; ++i) c = ((c << 8) | buffer[i]) ^ kChecksumTable[c >> 24];
    return c;
}

}  // namespace tolmarix
