// An LV800N with its print head on the simulated bus, and the files the tests hand it.
#pragma once

#include <memory>

#include "drivers/lv800n/lv800n_state.h"
#include "sim/lv800/lv800n_scanner.h"
#include "tests/drivers/lv800_firmware_print/lv800_print_fixture.h"

namespace tolmarix::testing {

class Lv800nDeviceTest : public Lv800DeviceTest {
protected:
    std::shared_ptr<sim::Lv800Scanner> MakeScanner(uint8_t major, uint8_t minor) override {
        return std::make_shared<sim::Lv800nScanner>(major, minor);
    }
    // The LV800N opened (switched on unless asked otherwise), its print head attached, a sheet
    // under both sensors.
    sim::Lv800Scanner& OpenLv800nPrinter(uint16_t word = 0xB300, bool switch_on = true) {
        return OpenPrinter(word, switch_on);
    }
    lv800n::Lv800nState& driver() { return lv800n::g_lv800n; }
};

}  // namespace tolmarix::testing
