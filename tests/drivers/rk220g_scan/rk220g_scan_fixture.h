// An RK220G scanning a sheet on the simulated bus: a front sensor that is not uniform, a shading
// model in the scanner that corrects it, opened and switched on as an application does before it
// scans.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "drivers/rk220/rk220_scan_parameters.h"
#include "tests/drivers/rk220_scan/scan_fixture.h"
#include "tests/drivers/rk220g/rk220g_fixture.h"

namespace tolmarix::testing {

// The grey of the front at sheet row y, the same in every column: 100 to 149.
inline uint8_t FrontGrey(int y) { return static_cast<uint8_t>(100 + y % 50); }
// The back at (x, y): never 0.
inline uint8_t BackGrey(int x, int y) { return static_cast<uint8_t>(1 + (x + 3 * y) % 200); }
// What the front sensor adds in column c: -4 to 4.
inline int Response(int c) { return c % 9 - 4; }

inline std::shared_ptr<const sim::Sheet> GreySheet(int rows) {
    auto sheet = std::make_shared<sim::Sheet>(
        sim::Sheet{sim::SheetFace(1728, rows), sim::SheetFace(1728, rows)});
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 1728; ++x) {
            sheet->front.at(x, y) = FrontGrey(y);
            sheet->back.at(x, y) = BackGrey(x, y);
        }
    return sheet;
}

// Rows of the grey sheet: 64 lines at 100 DPI as at 200.
inline constexpr int kGreySheetRows = 128;

class Rk220gScanTest : public Rk220ScanTest {
protected:

    // An RK220G of this sub-version whose stored shading model corrects its sensor exactly (when
    // `calibrated`), with the grey sheet in its feeder; opened and switched on.
    sim::Rk220gScanner& OpenRk220gScanner(uint8_t minor, bool calibrated = true) {
        scanner_ = PutRk220g(bus, minor);
        scanner_->sheet = GreySheet(kGreySheetRows);
        scanner_->column_response.resize(1728);
        for (int c = 0; c < 1728; ++c) scanner_->column_response[c] = Response(c);
        if (calibrated) {
            scanner_->set_shading_levels(RisingLevels());
            scanner_->store_shading_table(TableOf([](int c) { return -Response(c); }));
        }
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        bus.clear_transcript();
        return *scanner_;
    }
    // The pixel size and line number in the driver and the device, as their setters leave them.
    void Configure(uint32_t bits, uint16_t lines) {
        rk220g::g_rk220g.pixel_format = rk220::PixelCodeForBits(bits);
        rk220g::g_rk220g.line_number = lines;
        scanner_->state.pixel_size = rk220::PixelCodeForBits(bits);
        scanner_->state.line_number = lines;
    }
    sim::Rk220gScanner& rk220g_scanner() { return *scanner_; }

private:
    std::shared_ptr<sim::Rk220gScanner> scanner_;
};

}  // namespace tolmarix::testing
