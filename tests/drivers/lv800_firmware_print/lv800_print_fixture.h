// An LV800 with its print head on the simulated bus, and the files the tests hand it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/bmp_writer.h"
#include "sim/firmware/print_head.h"
#include "tests/drivers/lv800/lv800_fixture.h"
#include "tests/drivers/rk220_print_head/print_head_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {

inline constexpr uint32_t kBothSensorsSeePaper = 0x0;
inline constexpr uint32_t kOnlySecondSensorSeesPaper = 0x1;  // device bit 0 set: not the first
inline constexpr uint32_t kOnlyFirstSensorSeesPaper = 0x2;
inline constexpr uint32_t kNoPaper = 0x3;

class Lv800DeviceTest : public Lv800Test {
protected:
    // The LV800 opened (switched on unless asked otherwise), its print head attached, a sheet
    // under both sensors.
    sim::Lv800Scanner& OpenPrinter(uint16_t word = 0xB702, bool switch_on = true) {
        auto& device = OpenLv800(word, switch_on);
        head = sim::AttachLv800PrintHead(device);
        device.state.status = kBothSensorsSeePaper;
        return device;
    }
    // A file of these bytes in the test's directory; its path.
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir.file(name);
        WriteFile(path, bytes);
        return path;
    }
    // The picture as a BMP file written by the library's own writer.
    std::string Bmp(Picture& picture, const std::string& name = "print.bmp") {
        const std::string path = dir.file(name);
        const ScanImage image = picture.view();
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), TOLMARIX_OK);
        return path;
    }
    // What the device received on the bulk-out pipe, write by write.
    std::vector<std::vector<uint8_t>> Written() const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& e : bus.events(sim::Op::Write))
            if (e.ok) out.push_back(e.data);
        return out;
    }
    std::vector<uint8_t> Flash(uint32_t at, uint32_t n) {
        const auto& f = device_state().memory.flash;
        return {f.begin() + at, f.begin() + at + n};
    }
    void FailWrite(int nth = 1) {
        Inject({.op = sim::Op::Write}, nth, sim::FaultAction::Fail, 0);
    }

    TempDir dir;
    std::shared_ptr<sim::PrintHeadLog> head;
};

}  // namespace tolmarix::testing
