// An RK350 of a chosen firmware version on the simulated bus, opened through VQ_DeviceOpen.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk350/rk350_state.h"
#include "sim/rk350/rk350_scanner.h"
#include "tests/api/scanner_fixture.h"

namespace tolmarix::testing {

class Rk350Test : public ScannerTest {
protected:
    // Opens an RK350 of this version word (the device of the bus, or a new one) and forgets what
    // the open sent.
    sim::Rk350Scanner& OpenRk350(uint16_t word = 0xF113) {
        auto& scanner = Attach(word);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        bus.clear_transcript();
        return scanner;
    }
    // As OpenRk350, then switched on as the application does before it scans.
    sim::Rk350Scanner& OpenAndSwitchOn(uint16_t word = 0xF113) {
        auto& scanner = OpenRk350(word);
        EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        return scanner;
    }
    // Puts an RK350 of this version word on the bus in place of the one there, closed.
    sim::Rk350Scanner& Attach(uint16_t word) {
        VQ_DeviceClose();
        scanner_ = std::make_shared<sim::Rk350Scanner>(static_cast<uint8_t>(word >> 8),
                                                       static_cast<uint8_t>(word));
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(scanner_);
        return *scanner_;
    }
    void FailNth(uint8_t code, bool in, int nth = 1) { ScannerTest::FailNth(code, in, nth); }
    // The requests with this code and direction the device received.
    std::vector<sim::Request> RequestsOf(uint8_t code, bool in) const {
        std::vector<sim::Request> out;
        for (const auto& r : bus.requests())
            if (r.request == code && r.in() == in) out.push_back(r);
        return out;
    }

    sim::Rk350Scanner& scanner() { return *scanner_; }
    rk350::Rk350State& driver() { return rk350::g_rk350; }

private:
    std::shared_ptr<sim::Rk350Scanner> scanner_;
};

using Strings = std::vector<std::string>;

// The export's identification of a model of the family before the driver's open.
inline const Strings kIdentification = {In(0x53, 4), In(0x53, 4), In(0x53, 1), In(0x50, 1)};

inline Strings Join(std::initializer_list<Strings> parts) {
    Strings all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace tolmarix::testing
