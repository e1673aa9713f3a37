// The buffer checksum as it was, a byte at a time: the reference the benchmark compares with.
#pragma once

#include <array>
#include <cstdint>

namespace tolmarix::reference {

constexpr std::array<uint32_t, 256> MakeChecksumTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t top = 0; top < 256; ++top) {
        uint32_t c = top << 24;
        for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ 0x12345789 : c << 1;
        table[top] = c;
    }
    return table;
}

inline uint32_t BufferChecksum(const uint8_t* buffer, uint32_t count) {
    static constexpr std::array<uint32_t, 256> kTable = MakeChecksumTable();
    uint32_t c = 0;
    for (uint32_t i = 0; i < count; ++i) c = ((c << 8) | buffer[i]) ^ kTable[c >> 24];
    return c;
}

}  // namespace tolmarix::reference
