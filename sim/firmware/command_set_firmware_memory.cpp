// The device memory: flash, the transfer buffers by selector, and their checksums.
#include <algorithm>

#include "sim/device.h"
#include "sim/firmware/command_set_firmware.h"

namespace tolmarix::sim {
namespace {

// IN 0x43 splits count and selector 14/2 in both command sets.
constexpr unsigned kChecksumCountBits = 14;

// The XOR of the little-endian 32-bit words, a short last word filled with 0xFF as erased flash.
uint32_t WordXor(std::span<const uint8_t> bytes) {
    // Bytes 01 02 03 04 05 give the words 0x04030201 and 0xFFFFFF05, so the result is 0xFBFCFD04.
    // Empty input gives 0.
    uint32_t x = 0;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i) {
            const uint8_t b = at + i < bytes.size() ? bytes[at + i] : 0xFF;
            word |= static_cast<uint32_t>(b) << (8 * i);
        }
        x ^= word;
    }
    return x;
}

// The first `count` bytes of a buffer, zeros past what it holds.
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& buffer, uint32_t count) {
    // The result has exactly `count` bytes whatever the buffer holds, and the minimum keeps the
    // copy inside both when either one is shorter.
    std::vector<uint8_t> out(count, 0);
    std::copy_n(buffer.begin(), std::min<size_t>(count, buffer.size()), out.begin());
    return out;
}

}  // namespace

// A 32-bit shift register takes each byte from its highest bit down, and the polynomial is folded
// in whenever a set bit leaves the top. No zero bits are pushed through at the end, so up to four
// bytes come out unreduced: 01 02 gives 0x0102. Leading zero bytes leave the register at 0 and do
// not change the result.
uint32_t CommandSetFirmware::BufferChecksum(std::span<const uint8_t> bytes) {
    uint32_t c = 0;
    for (uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = (c & 0x80000000u) != 0;
            c = (c << 1) | ((byte >> bit) & 1u);
            if (top) c ^= 0x12345789u;
        }
    }
    return c;
}

// wValue holds the low 16 bits of the count. With 14 count bits, wIndex 0x8001 and wValue 0x0010
// mean count 0x10010, and selector_of gives 2 from the same wIndex.
uint32_t CommandSetFirmware::count_of(const Request& r, unsigned count_bits) const {
    const uint32_t high = r.index & ((1u << count_bits) - 1);
    return r.value | (high << 16);
}

uint32_t CommandSetFirmware::selector_of(const Request& r, unsigned count_bits) const {
    return static_cast<uint32_t>(r.index >> count_bits);
}

bool CommandSetFirmware::write(int, std::span<const uint8_t> data) {
    auto& pending = state.memory.pending_write;
    // The check comes before the append, so a refused transfer leaves both the buffer and the
    // remaining count as they were.
    if (!pending || data.size() > pending->remaining) return false;
    auto& buffer = state.memory.buffer[pending->selector];
    buffer.insert(buffer.end(), data.begin(), data.end());
    pending->remaining -= static_cast<uint32_t>(data.size());
    // Once the announced count has arrived, further bytes need a new 0x92 request.
    if (pending->remaining == 0) pending.reset();
    return true;
}

void CommandSetFirmware::add_memory() {
    DeviceMemory& m = state.memory;
    accept(0x91, [&m](const Request& r) {
        m.flash_address = r.value | (static_cast<uint32_t>(r.index) << 16);
    });
    accept(0x92, [this, &m](const Request& r) {
        const uint32_t selector = selector_of(r, count_bits_);
        // write() appends, so the old content has to go first. A new announcement also replaces
        // one that was still incomplete.
        m.buffer[selector].clear();
        m.pending_write = DeviceMemory::PendingWrite{selector, count_of(r, count_bits_)};
        // A count of zero empties the buffer and leaves nothing pending; write() clears the
        // announcement only after taking data.
        if (m.pending_write->remaining == 0) m.pending_write.reset();
    });
    accept(0x9A, [this, &m](const Request& r) {
        const auto bytes = Prefix(m.buffer[selector_of(r, count_bits_)], count_of(r, count_bits_));
        device()->queue_in(bytes);
    });
    // Flash copies outside the flash fail like a stall.
    on_out(0x97, [this, &m](const Request& r) {
        const uint32_t count = count_of(r, count_bits_);
        // The address is tested first because the subtraction would wrap for one beyond the flash.
        // At address 0xFFFF0 only 0x10 bytes are left, so a count of 0x20 is refused.
        if (m.flash_address > kFlashBytes || count > kFlashBytes - m.flash_address) return false;
        const auto bytes = Prefix(m.buffer[selector_of(r, count_bits_)], count);
        std::copy(bytes.begin(), bytes.end(), m.flash.begin() + m.flash_address);
        // The check covers the bytes as programmed, including zeros that Prefix added for a short
        // buffer. IN 0xC2 compares against it later.
        m.programmed_check = WordXor(bytes);
        ++m.programs;
        return true;
    });
    on_out(0xB4, [this, &m](const Request& r) {
        const uint32_t count = count_of(r, count_bits_);
        if (m.flash_address > kFlashBytes || count > kFlashBytes - m.flash_address) return false;
        const auto from = m.flash.begin() + m.flash_address;
        // The buffer is replaced as a whole and ends up exactly `count` bytes long.
        m.buffer[selector_of(r, count_bits_)].assign(from, from + count);
        ++m.loads;
        return true;
    });
    accept(0xB1, [this, &m](const Request& r) { m.data_length = count_of(r, count_bits_); });
    accept(0xC1, [&m](const Request& r) {
        m.firmware_length = r.value | (static_cast<uint32_t>(r.index) << 16);
    });
    accept(0x94, [&m](const Request&) {
        // The erase covers the whole flash whatever flash_address says, and leaves
        // programmed_check as it was.
        std::fill(m.flash.begin(), m.flash.end(), 0xFF);
        ++m.erases;
    });
    accept(0x98, [&m](const Request&) { ++m.finished_updates; });

    answer(0xC2, [&m](const Request& r) {
        // The request carries the host's own XOR, low half in wValue and high half in wIndex. It
        // must equal the check left by the last 0x97, unless a set `confirmation` overrides the
        // answer.
        const uint32_t value = r.value | (static_cast<uint32_t>(r.index) << 16);
        const uint8_t agreed = value == m.programmed_check ? 3 : 2;
        return Bytes{m.confirmation.value_or(agreed), 0, 0, 0};
    });
    answer(0x43, [this, &m](const Request& r) {
        const auto bytes = Prefix(m.buffer[selector_of(r, kChecksumCountBits)],
                                  count_of(r, kChecksumCountBits));
        uint32_t checksum = BufferChecksum(bytes);
        // Flipping one bit makes the reply differ from the true checksum. With damaged_checksums
        // at 2, two replies are wrong and the third is right.
        if (m.damaged_checksums > 0) {
            --m.damaged_checksums;
            checksum ^= 1;
        }
        return Le32(checksum);
    });
}

}  // namespace tolmarix::sim
