// An RK220 of a chosen firmware version on the simulated bus, opened through VQ_DeviceOpen.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk220/rk220_state.h"
#include "sim/rk220/rk220_scanner.h"
#include "support/test_bytes.h"
#include "tests/api/scanner_fixture.h"

namespace tolmarix::testing {

// n bytes from a generator of this seed: the same bytes for the same seed.
// A serial number of 24 bytes counting up from `first`: every byte differs from its neighbours.
inline std::array<uint8_t, 24> CountingSerial(uint8_t first) {
    std::array<uint8_t, 24> b{};
    std::iota(b.begin(), b.end(), first);
    return b;
}

class Rk220Test : public ScannerTest {
protected:
    // Opens an RK220 of this version (the device of the bus, or a new one) and forgets what the
    // open sent.
    sim::Rk220Scanner& OpenRk220(uint8_t major = 0xE2, uint8_t minor = 0x10) {
        auto& firmware = Attach(major, minor);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        bus.clear_transcript();
        return firmware;
    }
    // Puts an RK220 of this version on the bus in place of the one there, closed.
    sim::Rk220Scanner& Attach(uint8_t major, uint8_t minor) {
        VQ_DeviceClose();
        firmware_ = std::make_shared<sim::Rk220Scanner>(major, minor);
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(firmware_);
        return *firmware_;
    }
    // Switches the scanner on as the application does before it scans.
    void ScannerOn() { ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK); }

    sim::Rk220Scanner& firmware() { return *firmware_; }
    rk220::Rk220State& driver() { return rk220::g_rk220; }

private:
    std::shared_ptr<sim::Rk220Scanner> firmware_;
};

}  // namespace tolmarix::testing
