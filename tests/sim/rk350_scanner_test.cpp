// The simulated RK350: which versions get it, the marker stream it sends after a scan start,
// and the sheet an eject takes out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "device/command_set1.h"
#include "device/usb_link.h"
#include "sim/firmware/firmware_by_version.h"
#include "sim/rk350/rk350_scanner.h"
#include "support/sim_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;

// Tries the four major bytes 0xF0 to 0xF3 and one neighbour on each side, 0xEF and 0xF4. The cast
// gives null for a firmware of another type, so both directions of the choice are checked.
TEST(Rk350ScannerByVersion, ServesTheFamilysMajorBytes) {
    for (const uint8_t major : {0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4}) {
        const auto firmware = sim::FirmwareForVersion(major, 0x07);
        const bool rk350 = major >= 0xF0 && major <= 0xF3;
        // The unary plus turns the byte into an int, so a failure prints a number instead of a
        // character.
        EXPECT_EQ(dynamic_cast<sim::Rk350Scanner*>(firmware.get()) != nullptr, rk350) << +major;
    }
}

struct StreamCase {
    int dpi;
    int sheet_rows;  // at 200 DPI
    // The most rows the stream may have. 9999 is above what the sheets here yield, so the sheet's
    // length decides; the case with 100 cuts 450 rows down to 100.
    int line_number;
    int row_width;
    int rows;
};

// The picture comes first, then zeros, then the marker as the last four bytes of the last
// transfer. A resolution of 0 is expected to act like 300 DPI: 2592 pixels a row, and 10 sheet
// rows become 15.
TEST(Rk350MarkerStream, RowsAtTheResolutionInWholeTransfersEndingWithTheMarker) {
    const StreamCase cases[] = {{100, 300, 9999, 864, 150},  {200, 300, 9999, 1728, 300},
                                {300, 300, 9999, 2592, 450}, {300, 300, 100, 2592, 100},
                                {0, 10, 9999, 2592, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        sim::SheetFace face(1728, c.sheet_rows, 7);
        // At 100 DPI one stream pixel stands for two sheet pixels, so both of the last two columns
        // get the 9 and the check below holds whichever of them is sampled.
        face.at(1726, c.sheet_rows - 1) = face.at(1727, c.sheet_rows - 1) = 9;  // bottom row end
        const auto stream = sim::MarkerStream(face, true, c.dpi, c.line_number, {});
        EXPECT_EQ(sim::MarkerRowWidth(c.dpi), c.row_width);
        EXPECT_EQ(sim::MarkerRows(face, c.dpi, c.line_number), c.rows);
        const size_t image = static_cast<size_t>(c.rows) * c.row_width;
        // Picture and marker are rounded up to whole transfers of 65024 bytes. At 100 DPI, 150 ×
        // 864 + 4 = 129604 bytes become two transfers, 130048 bytes, with 444 zeros between the
        // picture and the marker.
        EXPECT_EQ(stream.size(), (image + 4 + 65023) / 65024 * 65024);
        EXPECT_THAT(std::vector<uint8_t>(stream.end() - 4, stream.end()),
                    ElementsAre(0xB9, 0x5D, 0xAA, 0x55));
        // From the bottom row, the last sheet pixel at the row's end.
        EXPECT_EQ(stream[static_cast<size_t>(c.row_width) - 1], 9);
        // The row's other end still has the sheet's level, so a mirrored row would fail here.
        EXPECT_EQ(stream[0], 7);
        EXPECT_TRUE(std::all_of(stream.begin() + static_cast<std::ptrdiff_t>(image),
                                stream.end() - 4, [](uint8_t b) { return b == 0; }));
    }
}

// The sheet would give 1500 rows of 2592 bytes at 300 DPI, far more than the two transfers asked
// for, so the picture is cut. The two marker bytes take the end of the second transfer, and the
// extra transfer adds 65024 zeros.
TEST(Rk350MarkerStream, AShapeSetsTheTransfersTheMarkerAndTheZerosAfter) {
    sim::SheetFace face(1728, 1000, 7);
    sim::MarkerShape shape;
    shape.chunks = 2;
    shape.extra_chunks = 1;
    shape.marker = {0xAA, 0x55};
    const auto stream = sim::MarkerStream(face, false, 300, 9999, shape);
    // The size is asserted because the checks below index up to the end of the second transfer.
    ASSERT_EQ(stream.size(), 3u * 65024);
    // The byte just before the marker still belongs to the picture: the cut leaves no zero fill.
    EXPECT_EQ(stream[2 * 65024 - 3], 7);
    EXPECT_EQ(stream[2 * 65024 - 2], 0xAA);
    EXPECT_EQ(stream[2 * 65024 - 1], 0x55);
    EXPECT_TRUE(std::all_of(stream.begin() + 2 * 65024, stream.end(),
                            [](uint8_t b) { return b == 0; }));
}

// The test shares ownership of the scanner with the bus, so it can look at the sheet, the stream
// and the recorded scans while the library talks to the same object.
class Rk350Scanner : public testing::SimTest {
protected:
    Rk350Scanner() : scanner(std::make_shared<sim::Rk350Scanner>(0xF1, 0x13)) {
        bus.add_device().set_model(scanner);
        // The model has to be attached before the link opens. EXPECT is used because the ASSERT
        // macros return from the function, which a constructor does not allow.
        EXPECT_EQ(Usb_Open(), 1);
    }
    // What the device still holds for the host on endpoint 0x82, whose high bit marks the
    // direction towards the host.
    size_t queued() { return bus.device(0).queued(bus.device(0).pipe_of(0x82)); }

    std::shared_ptr<sim::Rk350Scanner> scanner;
};

TEST_F(Rk350Scanner, AScanStartQueuesTheNamedSidesStreamInPlaceOfWhatWasLeft) {
    ASSERT_EQ(Cmd1_WriteDpi(200), 1);
    ASSERT_EQ(Cmd1_StartScan(0, 1, 0, 1), 1);
    EXPECT_EQ(queued(), scanner->stream(1).size());
    uint8_t first[4] = {};
    // Reading four bytes leaves the rest of the back's stream queued for the next start to
    // replace.
    ASSERT_EQ(Usb_BulkReadSingle(first, 4), 1);
    EXPECT_EQ(first[0], scanner->sheet->back.at(0, 0));
    ASSERT_EQ(Cmd1_StartScan(0, 0, 0, 0), 1);
    // An exact match shows the replacement: had the unread rest stayed, the count would be larger
    // by it.
    EXPECT_EQ(queued(), scanner->stream(0).size());
    EXPECT_EQ(scanner->state.scans.back().value, 0);
}

// The print and scan's stream waits for the first read: the requests the host sends in between
// are taken, and the stream has the resolution and line number the device holds at that read.
TEST_F(Rk350Scanner, APrintAndScanStreamsAtTheResolutionHeldWhenTheHostFirstReads) {
    ASSERT_EQ(Cmd1_WriteDpi(300), 1);
    ASSERT_EQ(Cmd1_WriteLineNumber(40), 1);
    ASSERT_EQ(Cmd1_StartTphScan(0, 0, 0, 0, 1, 565, 3), 1);
    EXPECT_TRUE(scanner->print_scan_pending());
    EXPECT_EQ(queued(), 0u);
    // The resolution changes between the start and the first read. With 300 DPI kept, 40 rows of
    // 2592 pixels would need two transfers; 40 × 864 + 4 = 34564 bytes fit in one.
    ASSERT_EQ(Cmd1_WriteDpi(100), 1);
    ASSERT_EQ(Cmd1_WriteAdcConfig3(1, 2, 3, 3), 1);
    std::vector<uint8_t> chunk(65024);
    ASSERT_EQ(Usb_BulkReadSingle(chunk.data(), 65024), 1);
    EXPECT_FALSE(scanner->print_scan_pending());
    // The settings have not changed since the read, so asking for the stream again gives what the
    // host received.
    const auto stream = scanner->stream(0);
    EXPECT_EQ(stream.size(), 65024u);  // 40 rows of 864 pixels and the marker in one transfer
    EXPECT_EQ(chunk, stream);
    EXPECT_EQ(scanner->state.scans.back().code, 0x8A);
    EXPECT_EQ(scanner->state.scans.back().value, 0x0308);

    // Another start drops a stream the host never read.
    ASSERT_EQ(Cmd1_StartTphScan(0, 0, 0, 0, 1, 565, 3), 1);
    ASSERT_EQ(Cmd1_StartScan(0, 0, 0, 0), 1);
    EXPECT_FALSE(scanner->print_scan_pending());
    EXPECT_EQ(queued(), scanner->stream(0).size());
}

TEST_F(Rk350Scanner, StartsWithTheFactoryBlockAndAnEjectTakesTheSheetOut) {
    TriAdcParamBlock block;
    ASSERT_EQ(Cmd1_ReadTriAdcParamBlock(block), 1);
    EXPECT_EQ(block.Scan_motor_speed, 6);
    EXPECT_EQ(block.Led_bright, 255);
    EXPECT_EQ(block.Adc_contrast2, 0x88);
    uint32_t status = 0;
    scanner->insert_sheet();
    ASSERT_EQ(Cmd1_ReadStatus(status), 1);
    EXPECT_EQ(status, 0x1FFu);
    ASSERT_EQ(Cmd1_Eject(1, 0), 1);
    ASSERT_EQ(Cmd1_ReadStatus(status), 1);
    // The eject clears bits 4 to 8 of 0x1FF and leaves the low four set.
    EXPECT_EQ(status, 0xFu);
}

}  // namespace
}  // namespace tolmarix
