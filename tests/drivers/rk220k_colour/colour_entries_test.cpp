// The colour model's image exports as an application reaches them on an opened RK220K: the BMP
// files by record and the colour mode set, and the stored deskew image of a select scan with the
// deskew option, handed over with the thresholds set and released by the close.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drivers/rk220k/colour_readers.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/stored_deskew_image.h"
#include "sim/scan/colour_marker_stream.h"
#include "tests/drivers/rk220k/rk220k_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using Bytes = std::vector<uint8_t>;

class ColourEntries : public testing::Rk220kTest {
protected:
    ColourEntries() { OpenRk220k(); }
    testing::TempDir dir;
    std::string out = dir.file("out.bmp");
};

TEST_F(ColourEntries, SaveBmpWritesTheFormOfTheRecordAndTheColourModeSet) {
    Bytes rows(1728 * 6, 40);
    ScanImage colour{1728, 6, 24, rows.data()}, three{1728, 4, 16, rows.data()},
        grey{1728, 6, 8, rows.data()};
    EXPECT_EQ(VQ_SaveBMP(out.c_str(), &colour, 2), 0);  // mode 0 after the open
    EXPECT_EQ(testing::ReadFile(out).size(), 54u + 5184 * 2);
    EXPECT_EQ(VQ_SaveBMP(out.c_str(), &three, 1), 7);  // three-colour only in modes 1 to 3
    EXPECT_EQ(VQ_SaveBMP16(out.c_str(), &three, 1), 7);

    ASSERT_EQ(VQ_SetScanColor(2), 0);
    EXPECT_EQ(VQ_SaveBMP16(out.c_str(), &three, 1), 0);
    EXPECT_EQ(testing::ReadFile(out).size(), 1078u + 1728 * 4);
    EXPECT_EQ(VQ_SaveBMP(out.c_str(), &three, 1), 0);
    EXPECT_EQ(testing::ReadFile(out).size(), 1078u + 1728 * 4);
    ASSERT_EQ(VQ_SetScanColor(4), 0);
    EXPECT_EQ(VQ_SaveBMP(out.c_str(), &grey, 1), 0);
    EXPECT_EQ(testing::ReadFile(out).size(), 1078u + 1728 * 6);
    EXPECT_EQ(VQ_SaveBMP("", &grey, 1), 4);
}

TEST_F(ColourEntries, TheDeskewImageOfASelectScanIsHandedOverUntilTheClose) {
    ScanImage first{9, 9, 9, nullptr};
    double angle = 3.0;
    ASSERT_EQ(VQ_GetDeskewImage(&first, nullptr, &angle), 0);
    EXPECT_EQ(first.width, 0);
    EXPECT_EQ(first.height, 0);
    EXPECT_EQ(first.bits, 0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(VQ_GetDeskewImage(&first, nullptr, nullptr), 8);

    // A two-plane scan kept by the deskew option, handed out at 1 bit against the thresholds.
    ASSERT_EQ(VQ_DeskewOption(1), 0);
    ASSERT_EQ(VQ_SetScanColor(1), 0);
    ASSERT_EQ(VQ_SetThresholdColor(0, 100, 200, 50), 0);
    Bytes rows(2 * 1728 * 20, 150);
    for (size_t i = 1728; i < rows.size(); i += 2 * 1728) rows[i] = 250;  // green row, pixel 0
    bus.device(0).queue_in(sim::MarkerChunks(rows, {}));
    Bytes front(1728 * 100), back(1728 * 100);
    ScanImage a{1728, 100, 0, front.data()}, b{1728, 100, 0, back.data()};
    ASSERT_EQ(rk220k::RK220K_ReadSelectScanData(&a, &b, 1728, 6246, 2, 0,
                                                rk220k::RK220K_ColourImageSettings()),
              1);
    Bytes even(216 * 37), odd(216 * 37);
    ScanImage e{0, 0, 0, even.data()}, o{0, 0, 0, odd.data()};
    ASSERT_EQ(VQ_GetDeskewImage(&e, &o, &angle), 0);
    EXPECT_EQ(e.height, 37);  // two chunks: 75 rows, 37 lines
    EXPECT_EQ(e.bits, 1);
    EXPECT_EQ(even[0], 0xFF);  // 150 is above red's 100
    EXPECT_EQ(odd[0], 0x80);   // only 250 is above green's 200
    EXPECT_EQ(odd[1], 0x00);

    ASSERT_EQ(VQ_DeviceClose(), 0);
    EXPECT_EQ(rk220k::TheStoredDeskewImage().data, nullptr);
    OpenRk220k();
    ASSERT_EQ(VQ_GetDeskewImage(&e, nullptr, &angle), 0);
    EXPECT_EQ(e.width, 0);
    EXPECT_EQ(e.height, 0);
}

}  // namespace
}  // namespace tolmarix
