// The simulated RK220 scanning a sheet: the RK220 firmware with the scan stream of request 0x85
// and the read-scan protocol's held images (0x85 with bit 15, IN 0x88, 0x89 and 0x87).
//
// A scan start queues the whole stream on the bulk-in pipe at once, made from the sheet and the
// settings the device holds then (firmware version, resolution, pixel size, line number, the
// parameter block's thresholds). A read-scan start scans the sheet and holds its sides; a side
// selected in the start (1: front, 2: back) is sent at once, and IN 0x87 sends a held side.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sim/firmware/rk220_firmware.h"
#include "sim/scan/block_stream.h"
#include "sim/scan/sensor_response.h"
#include "sim/scan/sheet.h"

namespace tolmarix::sim {

class Rk220Scanner : public Rk220Firmware {
public:
    explicit Rk220Scanner(uint8_t major, uint8_t minor = 0);

    // The sheet in the feeder for every scan; the built-in test chart to begin with.
    std::shared_ptr<const Sheet> sheet;
    // The shape of every stream and held image sent.
    StreamShape shape;
    // What IN 0x88 answers to the polls from now on and after each read-scan start, one per
    // poll, the last value repeating (1: ended, an image can be read; at first {1}); before any
    // such start it answers state.scan_end_status.
    void answer_end_status(std::vector<uint8_t> answers);
    // What IN 0x89 announces instead of the held image's block count.
    std::optional<uint16_t> announced_blocks;

    // The sensors of the front and the back in calibration scans (IN 0xC3), which send what
    // they make of the sheet with their side's gain and offset (see calibration_stream.h); the
    // sheet is seen only while the status word's paper bits are set.
    std::array<SensorResponse, 2> sensors;
    // Called before each calibration scan's image is made, with the number of calibration scans
    // made before it; a test changes the sensors, the sheet or the status word here.
    std::function<void(int scans)> before_calibration_scan;
    int calibration_scans() const { return calibration_scans_; }

    // The settings a scan started now would use.
    ScanSettings settings(bool two_sided) const;
    // IN 0x88 requests since the last read-scan start or change of the answers.
    size_t end_status_polls() const { return polls_; }

protected:
    void scan_started(const ScanStart& start) override;
    // The stream of one calibration scan: what the sensors make of the sheet with each side's
    // ADC gain and offset.
    virtual std::vector<uint8_t> calibration_stream(uint16_t mode) const;
    // The same for this sheet (null: none in the feeder).
    std::vector<uint8_t> adc_calibration_stream(uint16_t mode, const Sheet* sheet) const;
    // The sheet where the status word shows one in the feeder, else null.
    const Sheet* sheet_in_feeder() const;

private:
    void add_read_scan();
    void send(const std::vector<uint8_t>& bytes);
    void calibration_scan(uint16_t mode);

    std::vector<uint8_t> end_status_ = {1};
    bool holding_ = false;          // a read-scan start holds the sides
    bool holding_back_ = false;     // both sides were scanned
    size_t polls_ = 0;
    int calibration_scans_ = 0;
};

}  // namespace tolmarix::sim
