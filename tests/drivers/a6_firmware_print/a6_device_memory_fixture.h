// An A6 opened and switched on, with its print head attached and no sheet present, and the files
// the firmware and print-head tests hand it.
#pragma once

#include "drivers/a6/a6_fixture.h"
#include "drivers/ptw5_firmware_print/ptw5_device_memory_fixture.h"
#include "sim/firmware/print_head.h"

namespace tolmarix::testing {

class A6DeviceMemoryTest : public DeviceMemoryTestOf<A6Test> {
protected:
    void SetUp() override {
        head = sim::AttachRk220PrintHead(OpenOn());
        device().status = kNoSheet;
        bus.clear_transcript();
    }
};

}  // namespace tolmarix::testing
