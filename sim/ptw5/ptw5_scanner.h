// The simulated PTW5: command set 2's firmware with the PTW5's parameter block, sheet sensors
// and scanning. A scan start (IN 0x85) queues the whole band stream of the sheet on the bulk-in
// pipe (one side, or both at once when bit 0 of wValue is set) and answers the lines it sends; a
// reverse pass (IN 0x86) queues the back side's stream. A calibration scan (IN 0x85 with the
// marker pair) queues the calibration sides as the sensors see the sheet with their ADC gain
// and offset.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <memory>

#include "sim/firmware/command_set2_firmware.h"
#include "sim/ptw5/ptw5_band_stream.h"
#include "sim/scan/block_stream.h"
#include "sim/scan/sensor_response.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

class Ptw5Scanner : public CommandSet2Firmware {
public:
    // Firmware major bytes of the PTW5.
    static bool Serves(uint8_t major);
    // The settings the scanner leaves its factory with: current, stored and factory copies.
    static std::array<uint8_t, 16> FactoryBlock();

    explicit Ptw5Scanner(uint8_t major, uint8_t minor = 0);

    // The sheet in the feeder for every scan: at first the test chart at half size.
    std::shared_ptr<const Sheet> sheet;
    // The shape of every stream sent.
    StreamShape shape;

    // Virtual time the device takes over each read the host makes while data is queued.
    uint32_t transfer_ms = 0;

    // Calibration scans: each side's sensor, the sides each scan sends (the request does not
    // say which the host reads: the PTW5's firmware always sends both), a hook run before each
    // scan (given the scans made so far), and the count of scans made.
    std::array<SensorResponse, 2> sensors{};
    int calibration_sides = 2;
    std::function<void(int)> before_calibration_scan;
    int calibration_scans = 0;
    // A hook run before each status read (IN 0x51), given the reads made so far: a test moves
    // the sheet there.
    std::function<void(int)> before_status_read;
    int status_reads = 0;

    // The settings a scan started now would use.
    BandSettings settings(bool two_sided) const;

    void before_read(int pipe, uint32_t length, size_t queued) override;

protected:
    void scan_started(const ScanStart& start) override;

private:
    void calibration_scan();
};

}  // namespace tolmarix::sim
