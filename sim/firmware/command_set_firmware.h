// The request core that both command sets' firmware share: identification, status, settings
// with their stored copy, motor and lamp, scan starts, print head, serial number and the device
// memory with its buffers and checksums. Each request is a handler registered in the
// constructor; a model of a scanner family derives from a command set's firmware and replaces
// or adds handlers with on_in / on_out, using the protected helpers below.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "sim/firmware/firmware_state.h"
#include "sim/firmware_model.h"

namespace tolmarix::sim {

class CommandSetFirmware : public FirmwareModel {
public:
    FirmwareState state;

    // Handlers refer to this object's state.
    CommandSetFirmware(const CommandSetFirmware&) = delete;
    CommandSetFirmware& operator=(const CommandSetFirmware&) = delete;

    // Bulk-out bytes go into the buffer a begin-write request announced; unannounced bytes, and
    // bytes beyond the announced count, fail the write.
    bool write(int pipe, std::span<const uint8_t> data) override;

    // The device's buffer checksum, computed bit by bit.
    static uint32_t BufferChecksum(std::span<const uint8_t> bytes);

protected:
    using Bytes = std::vector<uint8_t>;

    // `count_bits`: how many high count bits the buffer requests 0x92, 0x9A, 0x97 and 0xB4 carry
    // in wIndex below the selector (IN 0x43 always carries 14).
    explicit CommandSetFirmware(unsigned count_bits);

    // An IN request that always succeeds with these bytes, cut to wLength.
    void answer(uint8_t code, std::function<Bytes(const Request&)> make);
    // An OUT request that always succeeds.
    void accept(uint8_t code, std::function<void(const Request&)> apply);
    // Copies as much of `bytes` as the request asked for.
    static bool Reply(std::span<const uint8_t> bytes, std::span<uint8_t> reply, uint32_t& moved);

    static Bytes Le16(uint16_t v);
    static Bytes Le32(uint32_t v);
    // u16 values one after another, little- or big-endian.
    static Bytes Le16s(std::span<const uint16_t> values);
    static Bytes Be16s(std::span<const uint16_t> values);
    static Recorded Record(const Request& r) { return {r.request, r.value, r.index}; }

    // A buffer request's count and selector.
    uint32_t count_of(const Request& r, unsigned count_bits) const;
    uint32_t selector_of(const Request& r, unsigned count_bits) const;

    // Records a scan start and lets a model start producing its image.
    void start_scan(const ScanStart& start);
    virtual void scan_started(const ScanStart&) {}
    // OUT 0x71, 0x70 and 0x75 copy the shared blocks, then let a family copy its own.
    virtual void copy_family_blocks(BlockCopy) {}

    // The AdcParamBlock requests: IN 0x52 and OUT 0x60, 0x61, 0x64, 0x65.
    void add_adc_block();
    // Writes a request's wValue and wIndex as four bytes (a << 8 | b, c << 8 | d) at `at`.
    static void PutGroup(std::span<uint8_t> block, size_t at, const Request& r);
    // Motor and LED (wValue speed, wIndex led << 8 | dir) at `at`: speed, dir, led.
    static void PutMotorLed(std::span<uint8_t> block, size_t at, const Request& r);

private:
    void add_identification_and_settings();
    void add_motion_and_scan();
    void add_print_head_and_serial();
    void add_memory();

    unsigned count_bits_;
};

}  // namespace tolmarix::sim
