// An LV800 on the simulated bus, opened as an application opens it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/lv800/lv800_state.h"
#include "sim/lv800/lv800_scanner.h"
#include "tests/api/scanner_fixture.h"
#include "tests/drivers/rk220_scan/scan_fixture.h"

namespace tolmarix::testing {

// Cases of a table print as their names.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// A pixel depth: the exported pixel data size and the bits per pixel of the image.
struct Depth {
    const char* name;
    uint32_t size;
    int32_t bits;
    friend void PrintTo(const Depth& c, std::ostream* os) { *os << c.name; }
};

inline constexpr uint8_t kGuard = 0xEE;
inline constexpr size_t kGuardBytes = 64;

// The caller's record: width × height bytes of data and guard bytes after them.
struct Record {
    Record(int32_t width, int32_t height)
        : bytes(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) + kGuardBytes,
                kGuard),
          image{width, height, 0, bytes.data()} {}
    std::vector<uint8_t> rows(size_t count) const {
        const size_t n = count * static_cast<size_t>(image.width * image.bits / 8);
        return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)};
    }
    bool guard_intact() const {
        return std::all_of(bytes.end() - kGuardBytes, bytes.end(),
                           [](uint8_t b) { return b == kGuard; });
    }
    std::vector<uint8_t> bytes;
    ScanImage image;
};

class Lv800Test : public ScannerTest {
protected:
    // Adds an LV800 of this firmware word to the bus; nothing is opened.
    sim::Lv800Scanner& AddLv800(uint16_t word = 0xB702) {
        scanner_ = MakeScanner(static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word));
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(scanner_);
        return *scanner_;
    }
    // Adds and opens it, switched on unless asked otherwise, and forgets what that sent.
    sim::Lv800Scanner& OpenLv800(uint16_t word = 0xB702, bool switch_on = true) {
        VQ_DeviceClose();
        AddLv800(word);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        if (switch_on) {
            EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        }
        bus.clear_transcript();
        return *scanner_;
    }
    // The scanner the fixture adds; a sibling model's fixture adds its own.
    virtual std::shared_ptr<sim::Lv800Scanner> MakeScanner(uint8_t major, uint8_t minor) {
        return std::make_shared<sim::Lv800Scanner>(major, minor);
    }
    sim::Lv800Scanner& scanner() { return *scanner_; }
    sim::FirmwareState& device_state() { return scanner_->state; }
    size_t queued() { return bus.device(0).queued(bus.device(0).pipe_of(0x82)); }

    // The n-th matching request from now fails.
    void FailNth(uint8_t code, bool in, int nth) {
        Inject({.op = sim::Op::Control, .in = in, .request = code}, nth, sim::FaultAction::Fail, 0);
    }
    // The n-th pipe read from now fails, or moves only `bytes`.
    void FailRead(int nth, sim::FaultAction action = sim::FaultAction::Fail, uint32_t bytes = 0) {
        Inject({.op = sim::Op::Read}, nth, action, bytes);
    }
    void Inject(sim::FaultMatch match, int nth, sim::FaultAction action, uint32_t bytes) {
        bus.inject({.match = match, .nth = nth, .action = action, .bytes = bytes});
    }
    size_t reads() const { return bus.events(sim::Op::Read).size(); }
    // The scan starts (IN 0x85 or 0x86) the device received.
    std::vector<std::string> Starts() const {
        std::vector<std::string> out;
        for (const auto& r : bus.requests())
            if (r.in() && (r.request == 0x85 || r.request == 0x86))
                out.push_back(In(r.request, r.length, r.value, r.index));
        return out;
    }
    // The first `lines` lines of a side as the device sends them.
    std::vector<uint8_t> DeviceLines(int side, int lines) const {
        std::vector<uint8_t> out;
        for (int i = 0; i < lines; ++i) {
            const auto line = scanner_->line(side, i);
            out.insert(out.end(), line.begin(), line.end());
        }
        return out;
    }

private:
    std::shared_ptr<sim::Lv800Scanner> scanner_;
};

}  // namespace tolmarix::testing
