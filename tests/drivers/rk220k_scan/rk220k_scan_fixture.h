// An RK220K that scans colour sheets and prints, on the simulated bus and opened through
// VQ_DeviceOpen (the scanner is then on), a sheet at its paper sensors; and what the device sees
// of the requests the scans begin with.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk220k/rk220k_state.h"
#include "sim/rk220k/rk220k_scanner.h"
#include "tests/api/scanner_fixture.h"
#include "tests/drivers/rk220k/rk220k_fixture.h"
#include "tests/drivers/rk220k_colour/colour_fixture.h"

namespace tolmarix::testing {

// The front LED levels the simulated device reports, which every resolution change sends again.
inline Strings ResolutionChange(int dpi) {
    const bool low = dpi == 100;
    Strings s = {Out(0xB6, static_cast<uint16_t>(dpi))};
    for (int i = 0; i < 3; ++i) s = Join({s, LedWrite(0, 0xC0, 0xC1, 0xC2)});
    for (int i = 0; i < 3; ++i) s = Join({s, LedWrite(1, 0xD0, 0xD1, 0xD2)});
    return Join({s,
                 {In(0xF0, 38), Out(0xF4, low ? 8 : 6, 1), Out(0xBD, low ? 8 : 10),
                  low ? Out(0xB5, 256, 544) : Out(0xB5, 736, 960)}});
}

// A colour sheet whose three channels differ everywhere (colour_fixture.h's pattern), the back
// the front turned by half a level.
inline std::shared_ptr<sim::ColourSheet> PatternSheet(int width, int height) {
    auto sheet = std::make_shared<sim::ColourSheet>();
    sheet->front = PatternFace(width, height);
    sheet->back = sheet->front;
    for (auto& plane : sheet->back.channel)
        for (auto& p : plane.pixels) p = static_cast<uint8_t>(p + 128);
    return sheet;
}

class Rk220kScanTest : public ScannerTest {
protected:
    // An RK220K of this firmware with a pattern sheet of 1728 × 30 in the feeder, opened, the line
    // number 100 (346 lines for the device), the transcript cleared.
    sim::Rk220kScanner& OpenScanner(uint8_t major = 0xE5, uint8_t minor = 0x0B) {
        scanner_ = std::make_shared<sim::Rk220kScanner>(major, minor);
        scanner_->sheet = PatternSheet(1728, 30);
        scanner_->insert_sheet();
        bus.add_device().set_model(scanner_);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetLineNumber(100), TOLMARIX_OK);
        bus.clear_transcript();
        return *scanner_;
    }
    // The colour mode and resolution the next scans use, the transcript cleared after them.
    void Use(uint8_t colour_mode, int dpi = 200) {
        ASSERT_EQ(VQ_SetScanColor(colour_mode), TOLMARIX_OK);
        ASSERT_EQ(VQ_SetImageDPI(static_cast<uint32_t>(dpi)), TOLMARIX_OK);
        bus.clear_transcript();
    }
    sim::Rk220kScanner& scanner() { return *scanner_; }
    rk220k::Rk220kState& state() { return rk220k::g_rk220k; }
    size_t Left() { return bus.device(0).queued(bus.device(0).pipe_of(0x82)); }

private:
    std::shared_ptr<sim::Rk220kScanner> scanner_;
};

}  // namespace tolmarix::testing
