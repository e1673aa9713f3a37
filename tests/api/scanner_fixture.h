// Tests of the exports against one simulated scanner of a chosen firmware version.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/firmware/firmware_by_version.h"
#include "support/sim_fixture.h"
#include "tolmarix.h"

namespace tolmarix::testing {

// A request as a short text, so that a failed expectation shows the whole transcript.
inline std::string In(uint8_t code, uint16_t length, uint16_t value = 0, uint16_t index = 0) {
    char text[48];
    std::snprintf(text, sizeof text, "IN %02X len %u v %04X i %04X", code, length, value, index);
    return text;
}
inline std::string Out(uint8_t code, uint16_t value = 0, uint16_t index = 0) {
    char text[48];
    std::snprintf(text, sizeof text, "OUT %02X v %04X i %04X", code, value, index);
    return text;
}

inline std::string Pause(uint32_t ms) { return "SLEEP " + std::to_string(ms); }

class ScannerTest : public SimTest {
protected:
    // Adds the scanner; the library is not opened.
    sim::CommandSetFirmware& AddScanner(uint8_t major, uint8_t minor = 0) {
        auto firmware = sim::FirmwareForVersion(major, minor);
        bus.add_device().set_model(firmware);
        firmwares_.push_back(firmware);
        return *firmware;
    }
    // Adds the scanner, opens it and forgets what the open sent.
    sim::CommandSetFirmware& Open(uint8_t major, uint8_t minor = 0) {
        auto& firmware = AddScanner(major, minor);
        VQ_DeviceOpen();
        bus.clear_transcript();
        return firmware;
    }
    // Starts again from the load-time state, the one scanner of the bus running new firmware,
    // and opens it.
    sim::CommandSetFirmware& OpenAfresh(uint8_t major, uint8_t minor = 0) {
        ResetLibrary();
        EXPECT_TRUE(bus.install());
        if (bus.device_count() == 0) bus.add_device();
        auto firmware = sim::FirmwareForVersion(major, minor);
        bus.device(0).set_model(firmware);
        firmwares_.push_back(firmware);
        VQ_DeviceOpen();
        bus.clear_transcript();
        return *firmware;
    }
    // The vendor requests the device received since the transcript was last cleared.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& r : bus.requests())
            out.push_back(r.in() ? In(r.request, r.length, r.value, r.index)
                                 : Out(r.request, r.value, r.index));
        return out;
    }
    // Requests and pauses as the device saw them since the transcript was last cleared.
    std::vector<std::string> Seen() const {
        std::vector<std::string> out;
        for (const auto& e : bus.transcript()) {
            if (e.op == sim::Op::Sleep) out.push_back(Pause(e.length));
            if (e.op != sim::Op::Control) continue;
            const auto& r = e.request;
            out.push_back(r.in() ? In(r.request, r.length, r.value, r.index)
                                 : Out(r.request, r.value, r.index));
        }
        return out;
    }
    // Fails the n-th request with this code and direction from now, and the `times` - 1 after it.
    void FailNth(uint8_t code, bool in, int nth, int times = 1) {
        sim::Fault fault;
        fault.match.op = sim::Op::Control;
        fault.match.in = in;
        fault.match.request = code;
        fault.nth = nth;
        fault.times = times;
        bus.inject(fault);
    }
    // Fails the next `times` requests with this code.
    void FailRequest(uint8_t code, bool in, int times = 1) { FailNth(code, in, 1, times); }

private:
    std::vector<std::shared_ptr<sim::CommandSetFirmware>> firmwares_;
};

}  // namespace tolmarix::testing
