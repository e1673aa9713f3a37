// An LV800N on the simulated bus, opened as an application opens it.
#pragma once

#include <memory>

#include "drivers/lv800n/lv800n_state.h"
#include "sim/lv800/lv800n_scanner.h"
#include "tests/drivers/lv800/lv800_fixture.h"

namespace tolmarix::testing {

class Lv800nTest : public Lv800Test {
protected:
    std::shared_ptr<sim::Lv800Scanner> MakeScanner(uint8_t major, uint8_t minor) override {
        return std::make_shared<sim::Lv800nScanner>(major, minor);
    }
    sim::Lv800nScanner& AddLv800n(uint16_t word = 0xB300) {
        return static_cast<sim::Lv800nScanner&>(AddLv800(word));
    }
    // Opened, switched on unless asked otherwise, and the transcript cleared.
    sim::Lv800nScanner& OpenLv800n(uint16_t word = 0xB300, bool switch_on = true) {
        return static_cast<sim::Lv800nScanner&>(OpenLv800(word, switch_on));
    }
    lv800n::Lv800nState& driver() { return lv800n::g_lv800n; }
    // The LED byte of the device's current parameter block.
    uint8_t device_led() { return device_state().current.adc[15]; }
};

}  // namespace tolmarix::testing
