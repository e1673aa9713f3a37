// A simulated scanner of one command-set family on the bus, with the link open to it.
#pragma once

#include <memory>

#include "device/usb_link.h"
#include "sim/firmware/command_set1_firmware.h"
#include "sim/firmware/command_set2_firmware.h"
#include "sim/rk220/rk220_scanner.h"
#include "sim/rk220k/rk220k_scanner.h"
#include "sim/rk350/rk350_scanner.h"
#include "support/sim_fixture.h"

namespace tolmarix::testing {

enum class Family { Rk220, Colour, Rk350, Set2 };

inline std::shared_ptr<sim::CommandSetFirmware> MakeFirmware(Family family) {
    switch (family) {
        case Family::Rk220: {
            // The family's requests over blocks that start at zero: the tests set what they read.
            auto rk220 = std::make_shared<sim::Rk220Scanner>(0xE2);
            rk220->state.current = rk220->state.stored = rk220->state.factory = {};
            return rk220;
        }
        case Family::Colour: return std::make_shared<sim::Rk220kScanner>();
        case Family::Rk350: return std::make_shared<sim::Rk350Scanner>(0xF0);
        case Family::Set2: break;
    }
    return std::make_shared<sim::CommandSet2Firmware>();
}

class FirmwareTest : public SimTest {
protected:
    // Attaches a scanner of the family in place of any earlier one, opens the link to it and
    // clears the transcript.
    sim::CommandSetFirmware& Attach(Family family) {
        if (device_) {
            Usb_Close();
            device_->unplug();
        }
        firmware_ = MakeFirmware(family);
        device_ = &bus.add_device();
        device_->set_model(firmware_);
        EXPECT_EQ(Usb_Open(), 1);
        bus.clear_transcript();
        return *firmware_;
    }

    sim::FirmwareState& state() { return firmware_->state; }
    // The attached family's scanner, for the state only that family holds.
    template <class Scanner>
    Scanner& scanner() { return dynamic_cast<Scanner&>(*firmware_); }
    sim::Device& device() { return *device_; }

private:
    std::shared_ptr<sim::CommandSetFirmware> firmware_;
    sim::Device* device_ = nullptr;
};

}  // namespace tolmarix::testing
