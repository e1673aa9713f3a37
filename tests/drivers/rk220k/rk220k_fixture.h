// An RK220K of a chosen firmware version on the simulated bus, opened through VQ_DeviceOpen.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk220k/rk220k_state.h"
#include "sim/rk220k/rk220k_scanner.h"
#include "tests/drivers/rk220/rk220_fixture.h"

namespace tolmarix::testing {

using Strings = std::vector<std::string>;

inline Strings Join(std::initializer_list<Strings> parts) {
    Strings all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// What the device sees of one LED level written: the block read, the side's request, the store.
inline Strings LedWrite(int side, uint8_t ch0, uint8_t ch1, uint8_t ch2) {
    return {In(0xF0, 38), Out(side == 0 ? 0xF6 : 0xF7, static_cast<uint16_t>(ch0 << 8 | ch1), ch2),
            Out(0x71)};
}

class Rk220kTest : public Rk220Test {
protected:
    // Puts an RK220K of this version on the bus in place of the device there, the library
    // closed.
    sim::Rk220kScanner& AttachRk220k(uint8_t major = 0xE5, uint8_t minor = 0x0B) {
        VQ_DeviceClose();
        firmware_ = std::make_shared<sim::Rk220kScanner>(major, minor);
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(firmware_);
        return *firmware_;
    }
    // The same, opened (the scanner is then on), and the transcript cleared.
    sim::Rk220kScanner& OpenRk220k(uint8_t major = 0xE5, uint8_t minor = 0x0B) {
        auto& firmware = AttachRk220k(major, minor);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        bus.clear_transcript();
        return firmware;
    }
    sim::Rk220kScanner& device() { return *firmware_; }
    rk220k::Rk220kState& state() { return rk220k::g_rk220k; }

private:
    std::shared_ptr<sim::Rk220kScanner> firmware_;
};

}  // namespace tolmarix::testing
