// A scanner of the PTW5 family (the PTW5 or the A6) of a chosen firmware word on the simulated
// bus, opened through VQ_DeviceOpen.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/ptw5/ptw5_state.h"
#include "sim/ptw5/ptw5_scanner.h"
#include "tests/api/scanner_fixture.h"

namespace tolmarix::testing {

inline std::string Sleep(uint32_t ms) { return "SLEEP " + std::to_string(ms); }

// The requests with this code and direction the device received.
inline std::vector<sim::Request> RequestsWith(const sim::Bus& bus, uint8_t code, bool in) {
    std::vector<sim::Request> out;
    for (const auto& r : bus.requests())
        if (r.request == code && r.in() == in) out.push_back(r);
    return out;
}

template <class Firmware, uint16_t kDefaultWord>
class Ptw5FamilyTest : public ScannerTest {
protected:
    // Puts a scanner with this firmware word on the bus in place of the one there (closing the
    // link first), opens it and forgets what the open sent.
    Firmware& OpenScanner(uint16_t word = kDefaultWord) {
        Attach(word);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        bus.clear_transcript();
        return *firmware_;
    }
    Firmware& Attach(uint16_t word) {
        VQ_DeviceClose();
        firmware_ = std::make_shared<Firmware>(static_cast<uint8_t>(word >> 8),
                                               static_cast<uint8_t>(word));
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(firmware_);
        return *firmware_;
    }
    // Opens and switches the scanner on, as an application does before it scans.
    Firmware& OpenOn(uint16_t word = kDefaultWord) {
        OpenScanner(word);
        EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        return *firmware_;
    }
    // The requests with this code and direction the device received.
    std::vector<sim::Request> RequestsOf(uint8_t code, bool in) const {
        return RequestsWith(bus, code, in);
    }

    Firmware& firmware() { return *firmware_; }
    sim::FirmwareState& device() { return firmware_->state; }

private:
    std::shared_ptr<Firmware> firmware_;
};

class Ptw5Test : public Ptw5FamilyTest<sim::Ptw5Scanner, 0xBA00> {
protected:
    sim::Ptw5Scanner& OpenPtw5(uint16_t word = 0xBA00) { return OpenScanner(word); }
    ptw5::Ptw5State& driver() { return ptw5::g_ptw5; }
};

}  // namespace tolmarix::testing
