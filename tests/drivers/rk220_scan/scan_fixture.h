// An RK220 scanning a sheet on the simulated bus, opened and switched on as an application does
// before it scans.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk220/rk220_state.h"
#include "drivers/shared/working_storage.h"
#include "sim/rk220/rk220_scanner.h"
#include "sim/rk220/rk220g_scanner.h"
#include "tests/api/scanner_fixture.h"

namespace tolmarix::testing {

// A sheet whose every pixel differs from its neighbours, front and back apart.
inline std::shared_ptr<const sim::Sheet> PatternSheet(int rows, int width = 1728) {
    auto sheet = std::make_shared<sim::Sheet>(
        sim::Sheet{sim::SheetFace(width, rows), sim::SheetFace(width, rows)});
    for (int side = 0; side < 2; ++side) {
        sim::SheetFace& face = side == 0 ? sheet->front : sheet->back;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^
                             static_cast<uint32_t>(y + 7919 * side) * 40503u;
                h ^= h >> 13;
                face.at(x, y) = static_cast<uint8_t>(h * 0x9E3779B1u >> 24);
            }
    }
    return sheet;
}

// A caller's record: `rows` rows of 1728 bytes for each side, then guard bytes that no scan may
// touch.
struct CallerRecord {
    static constexpr size_t kGuard = 256;
    explicit CallerRecord(int32_t rows = 9999, int sides = 2)
        : bytes(static_cast<size_t>(rows) * 1728 * sides + kGuard, 0xEE) {
        image = {0, 0, 0, bytes.data()};
    }
    size_t stride() const { return static_cast<size_t>((image.width * image.bits + 31) / 32 * 4); }
    const uint8_t* row(int32_t r) const { return bytes.data() + r * stride(); }
    bool guard_intact() const {
        return std::all_of(bytes.end() - kGuard, bytes.end(), [](uint8_t b) { return b == 0xEE; });
    }
    std::vector<uint8_t> bytes;
    ScanImage image;
};

class Rk220ScanTest : public ScannerTest {
protected:
    ~Rk220ScanTest() override { shared::LimitWorkingStorageForTests(0); }

    // Opens an RK220 of this firmware, switches it on and forgets what that sent.
    sim::Rk220Scanner& OpenScanner(uint8_t major = 0xE2, uint8_t minor = 0x10) {
        VQ_DeviceClose();
        // An RK220G's firmware version gets the RK220G's scanner.
        scanner_ = sim::Rk220gScanner::Serves(major, minor)
                       ? std::make_shared<sim::Rk220gScanner>(minor)
                       : std::make_shared<sim::Rk220Scanner>(major, minor);
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(scanner_);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        bus.clear_transcript();
        return *scanner_;
    }
    sim::Rk220Scanner& scanner() { return *scanner_; }
    size_t queued() { return bus.device(0).queued(bus.device(0).pipe_of(0x82)); }
    // The n-th pipe read from now fails, or moves only `bytes`.
    void FailRead(int nth, sim::FaultAction action = sim::FaultAction::Fail, uint32_t bytes = 0) {
        sim::Fault fault;
        fault.match.op = sim::Op::Read;
        fault.nth = nth;
        fault.action = action;
        fault.bytes = bytes;
        bus.inject(fault);
    }
    // The requests with this code the device received.
    std::vector<sim::Request> RequestsOf(uint8_t code, bool in) const {
        std::vector<sim::Request> out;
        for (const auto& r : bus.requests())
            if (r.request == code && r.in() == in) out.push_back(r);
        return out;
    }

private:
    std::shared_ptr<sim::Rk220Scanner> scanner_;
};

}  // namespace tolmarix::testing
