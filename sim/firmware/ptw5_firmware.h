// The simulated PTW5: command set 2's firmware with the PTW5's parameter block, sheet sensors
// and scanning. A scan start (IN 0x85) queues the whole band stream of the sheet on the bulk-in
// pipe (one side, or both at once when bit 0 of wValue is set) and answers the lines it sends; a
// reverse pass (IN 0x86) queues the back side's stream. Calibration scans are left to the
// command set.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "sim/firmware/command_set2_firmware.h"
#include "sim/scan/block_stream.h"
#include "sim/scan/ptw5_band_stream.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

class Ptw5Firmware : public CommandSet2Firmware {
public:
    // Firmware major bytes of the PTW5.
    static bool Serves(uint8_t major);
    // The settings the scanner leaves its factory with: current, stored and factory copies.
    static std::array<uint8_t, 16> FactoryBlock();

    explicit Ptw5Firmware(uint8_t major, uint8_t minor = 0);

    // The sheet in the feeder for every scan: at first the test chart at half size.
    std::shared_ptr<const Sheet> sheet;
    // The shape of every stream sent.
    StreamShape shape;

    // Virtual time the device takes over each read the host makes while data is queued.
    uint32_t transfer_ms = 0;

    // The settings a scan started now would use.
    BandSettings settings(bool two_sided) const;

    void before_read(int pipe, uint32_t length, size_t queued) override;

protected:
    void scan_started(const ScanStart& start) override;
};

}  // namespace tolmarix::sim
