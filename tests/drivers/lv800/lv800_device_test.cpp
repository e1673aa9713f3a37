// The simulated LV800's streams as the scanner sends them: bands of 864-pixel lines followed by
// the two status bytes, raw rows of both sides for the announced lines.
#include "sim/scan/sheet.h"
#include "tests/drivers/lv800/lv800_fixture.h"

namespace tolmarix::testing {
namespace {

TEST(Lv800Device, SendsBandsOfTheFrontFromItsBottomRowWithTheStatusBytesLast) {
    sim::Lv800Scanner device(0xB7, 0x02);
    auto sheet = std::make_shared<sim::Sheet>(
        sim::Sheet{sim::SheetFace(864, 64, 200), sim::SheetFace(864, 64, 100)});
    sheet->front.at(5, 63) = 7;  // the bottom row goes in first
    device.sheet = sheet;
    device.state.line_number = 10000;

    const std::vector<uint8_t> one = device.band_stream(false);
    ASSERT_EQ(one.size(), 2u * 27650);
    EXPECT_EQ(one[5], 7);
    EXPECT_EQ(one[864], 200);
    EXPECT_EQ(one[27648], 0);      // not the last transfer
    EXPECT_EQ(one[27649], 0);      // transfer count
    EXPECT_EQ(one[27650 + 27648], 1);
    EXPECT_EQ(one[27650 + 27649], 1);

    const std::vector<uint8_t> both = device.band_stream(true);
    ASSERT_EQ(both.size(), 2u * 55298);
    EXPECT_EQ(both[27648], 100);   // the back band follows the front band
    EXPECT_EQ(both[55296], 0);
    EXPECT_EQ(both[55298 + 55296], 1);

    device.state.pixel_size = 2;   // 1 bit: above the side's threshold (0x80, 0x90)
    const std::vector<uint8_t> bits = device.band_stream(true);
    ASSERT_EQ(bits.size(), 2u * 6914);
    EXPECT_EQ(bits[0], 0xFB);      // pixel 5 of the bottom row is black
    EXPECT_EQ(bits[3456], 0x00);
    EXPECT_EQ(bits[6912], 0);
}

TEST(Lv800Device, SendsRawRowsOfBothSidesWithoutStatusBytes) {
    sim::Lv800Scanner device(0xB7, 0x02);
    device.sheet = std::make_shared<sim::Sheet>(
        sim::Sheet{sim::SheetFace(864, 64, 200), sim::SheetFace(864, 64, 100)});
    device.state.pixel_size = 1;
    const std::vector<uint8_t> raw = device.raw_rows(3);
    ASSERT_EQ(raw.size(), 3u * 2 * 432);
    EXPECT_EQ(raw[0], 0xCC);    // 200 >> 4 in both nibbles
    EXPECT_EQ(raw[432], 0x66);  // the back's row after the front's
}

}  // namespace
}  // namespace tolmarix::testing
