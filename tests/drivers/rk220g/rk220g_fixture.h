// An RK220G of a chosen sub-version on the simulated bus, opened through VQ_DeviceOpen, with
// helpers to shape what its flash and settings hold and to set the driver's scan settings.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "drivers/rk220g/rk220g_shading.h"
#include "drivers/rk220g/rk220g_state.h"
#include "sim/rk220/rk220g_scanner.h"
#include "tests/drivers/rk220/rk220_fixture.h"

namespace tolmarix::testing {

// Levels 20, 34, ..., 230: rising, 14 apart.
inline std::array<uint8_t, 16> RisingLevels() {
    std::array<uint8_t, 16> levels{};
    for (int k = 0; k < 16; ++k) levels[k] = static_cast<uint8_t>(20 + 14 * k);
    return levels;
}

// A stored table whose every level takes `column(c)` in column c.
template <class Column>
std::vector<uint8_t> TableOf(Column column, uint32_t bytes = rk220g::kShadingTableBytes) {
    std::vector<uint8_t> table(bytes, 0);
    for (int k = 0; k < 16; ++k)
        for (int c = 0; c < 1728; ++c) table[k * 1728 + c] = static_cast<uint8_t>(column(c));
    return table;
}

// Puts an RK220G of this sub-version on the bus in place of the device there, the library
// closed.
inline std::shared_ptr<sim::Rk220gScanner> PutRk220g(sim::Bus& bus, uint8_t minor) {
    VQ_DeviceClose();
    auto scanner = std::make_shared<sim::Rk220gScanner>(minor);
    if (bus.device_count() == 0) bus.add_device();
    bus.device(0).set_model(scanner);
    return scanner;
}

class Rk220gTest : public Rk220Test {
protected:
    sim::Rk220gScanner& AttachRk220g(uint8_t minor = 0x17) {
        scanner_ = PutRk220g(bus, minor);
        return *scanner_;
    }
    // The same, opened, and the transcript cleared.
    sim::Rk220gScanner& OpenRk220g(uint8_t minor = 0x17) {
        auto& scanner = AttachRk220g(minor);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        bus.clear_transcript();
        return scanner;
    }
    sim::Rk220gScanner& scanner() { return *scanner_; }
    rk220::Rk220State& state() { return rk220g::g_rk220g; }
    rk220g::ShadingModel& shading() { return rk220g::g_rk220g_shading.model; }

private:
    std::shared_ptr<sim::Rk220gScanner> scanner_;
};

}  // namespace tolmarix::testing
