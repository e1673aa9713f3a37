// The LV800's print operations that no export reaches: the print with a scan of the sheet, the
// head-move speed and the density; and the print's log lines.
#include "core/connection_state.h"
#include "drivers/lv800/lv800_print.h"
#include "sim/scan/sheet.h"
#include "tests/drivers/lv800_firmware_print/lv800_print_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests call OpenPrinter first and SendSheetOnPrint second, because the helper changes the device
// that is already open. The band stream is queued only when request 0x8A arrives, so a scan that
// never started the print would find nothing to read.
class Lv800PrintAndScan : public Lv800DeviceTest {
protected:
    // A sheet of 64 lines that the device sends when the print with a scan starts.
    void SendSheetOnPrint() {
        auto& device = scanner();
        auto sheet = std::make_shared<sim::Sheet>(
            sim::Sheet{sim::SheetFace(864, 64, 200), sim::SheetFace(864, 64, 100)});
        // The front is 200 and the back 100, with one front pixel set to 7, so reading the wrong
        // face or misplacing a line changes the compared data.
        sheet->front.at(5, 10) = 7;
        device.sheet = sheet;
        device.state.line_number = 10000;  // as the driver's line number
        device.on_out(0x8A, [this](const sim::Request& r) {
            // The handler records the request itself in head_options before it queues the sheet.
            device_state().head_options.push_back({r.request, r.value, r.index});
            bus.device(0).queue_in(scanner().band_stream(false));
            return true;
        });
    }
    // Must stay declared before record, whose initializer takes data.data(); members are
    // initialized in declaration order.
    std::vector<uint8_t> data = std::vector<uint8_t>(864 * 64);
    ScanImage record{864, 64, 8, data.data()};
};

// Length 600 is adjusted to 525 and travels as the index of 0x8A, whose value 0x80 is the flag
// with image 0. No image was stored, so the default geometry of 24 bytes by 192 lines is used and
// 4608 bytes are loaded. The sheet is read only after the head is raised and the 500 pause has
// passed.
TEST_F(Lv800PrintAndScan, WithTheFlagMovesTheSheetPrintsAndReadsTheFrontIntoTheRecord) {
    OpenPrinter();
    SendSheetOnPrint();
    EXPECT_EQ(lv800::LV800_TPHPrintAndScanAdjustLength(&record, 0, 600, 1, lv800::g_lv800), 1);
    EXPECT_THAT(Seen(),
                ElementsAre(Out(0xB5, 416, 0), Pause(200), Pause(200), Out(0xC0, 0, 0), Out(0x87),
                            Pause(200), In(0x51, 4), Out(0x96, 0x8018, 192),
                            Out(0x91, 0x0000, 0x0007), Out(0xB4, 24 * 192, 0x2000),
                            Out(0x9B, 2, 3), In(0x51, 4), Out(0xBD, 6, 0), Out(0x8A, 0x80, 525),
                            Out(0x8B), Pause(500)));
    EXPECT_EQ(record.height, 64);
    EXPECT_EQ(record.width, 864);
    EXPECT_EQ(data, DeviceLines(0, 64));
}

// Without the flag there is no 0x51 status read and no sheet move. Length 400 adjusts to 334,
// where subtracting 500 would give -166 and wrap in the 16-bit index, so 500 is added instead.
// Image 1 clears bit 15 of the geometry (0x0018 rather than 0x8018), yet the flash load is still
// sent.
TEST_F(Lv800PrintAndScan, WithoutTheFlagShiftsTheLengthBy500AndSkipsTheSheetTests) {
    const struct {
        int length;
        uint16_t sent;
    } cases[] = {{600, 25}, {400, 834}};  // 525 - 500, 334 + 500
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Reopening in each pass gives a fresh device and transcript; the exact request list would
        // otherwise still hold the first case.
        OpenPrinter();
        SendSheetOnPrint();
        EXPECT_EQ(lv800::LV800_TPHPrintAndScanAdjustLength(&record, 1, c.length, 0, lv800::g_lv800),
                  1);
        EXPECT_THAT(Seen(), ElementsAre(Out(0xB5, 416, 0), Pause(200), Out(0x96, 0x0018, 192),
                                        Out(0x91, 0x0000, 0x0007), Out(0xB4, 24 * 192, 0x2000),
                                        Out(0x9B, 2, 3), Out(0xBD, 6, 0), Out(0x8A, 1, c.sent),
                                        Out(0x8B), Pause(500)));
    }
}

TEST_F(Lv800PrintAndScan, RecordWithoutRoomIsRefusedBeforeAnythingIsSent) {
    OpenPrinter();
    // The two records separate the two answers: a null record and null data both count as no image
    // data, while a width of 0 with valid data is out of range.
    ScanImage no_data{864, 64, 8, nullptr}, no_room{0, 64, 8, data.data()};
    EXPECT_EQ(lv800::LV800_TPHPrintAndScan(nullptr, 0, 100, 1, lv800::g_lv800),
              TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(lv800::LV800_TPHPrintAndScan(&no_data, 0, 100, 1, lv800::g_lv800),
              TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(lv800::LV800_TPHPrintAndScan(&no_room, 0, 100, 1, lv800::g_lv800),
              TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Seen(), IsEmpty());
}

// The sheet is already queued when 0x8B fails, so zero reads shows that the driver gave up with
// data waiting, not that there was none.
TEST_F(Lv800PrintAndScan, FailedHeadUpEndsItBeforeTheRead) {
    OpenPrinter();
    SendSheetOnPrint();
    FailNth(0x8B, false, 1);
    EXPECT_EQ(lv800::LV800_TPHPrintAndScan(&record, 0, 100, 0, lv800::g_lv800),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(reads(), 0u);
}

using Lv800HeadSettings = Lv800DeviceTest;

// The driver keeps a pair, {2, 3} at first, and sends both values in 0x9B. Setting 5 replaces only
// the first, hence (5, 3).
TEST_F(Lv800HeadSettings, MoveSpeedSetOrReadBecomesThePairsFirstValueForLaterPrints) {
    auto& device = OpenPrinter();
    EXPECT_EQ(lv800::LV800_SetTPHMoveSpeed(5, lv800::g_lv800), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x9B, 5, 3)));
    EXPECT_EQ(VQ_TPHPrint(0, 100), TOLMARIX_OK);
    // Nothing clears the transcript in between, so one match comes from the set call and the other
    // from the print.
    EXPECT_THAT(Sent(), ::testing::Contains(Out(0x9B, 5, 3)).Times(2));

    // The device reports {7, 9} but only the 7 is taken over: the kept pair becomes {7, 3}.
    device.state.head_move_speed = {7, 9};
    uint32_t value = 0;
    EXPECT_EQ(lv800::LV800_GetTPHMoveSpeed(value, lv800::g_lv800), TOLMARIX_OK);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(lv800::g_lv800.head_move, (std::array<uint32_t, 2>{7, 3}));

    // A failed send leaves the kept value at 7, so later prints do not use a speed the device
    // never accepted.
    FailNth(0x9B, false, 1);
    EXPECT_EQ(lv800::LV800_SetTPHMoveSpeed(1, lv800::g_lv800), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lv800::g_lv800.head_move[0], 7u);
}

// 128 is the first value refused, and it is refused before any request. An accepted value also
// goes into the global g_density.
TEST_F(Lv800HeadSettings, DensityBelow128IsSentAndKeptAsThePrintDensity) {
    auto& device = OpenPrinter();
    EXPECT_EQ(lv800::LV800_SetTPHDensity(128, lv800::g_lv800), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_EQ(lv800::LV800_SetTPHDensity(100, lv800::g_lv800), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC4, 100)));
    EXPECT_EQ(g_density, 100);

    // Reading has a side effect: the device's 42 overwrites the 100 kept in g_density.
    device.state.density = 42;
    uint8_t density = 0;
    EXPECT_EQ(lv800::LV800_GetTPHDensity(density, lv800::g_lv800), TOLMARIX_OK);
    EXPECT_EQ(density, 42);
    EXPECT_EQ(g_density, 42);
}

// The exact list at the end holds only 0x8C and 0x8B, so the two refused calls left no trace in
// it.
TEST_F(Lv800HeadSettings, HeadIsRaisedAndLoweredOnlyWithTheScannerOn) {
    auto& device = OpenPrinter(0xB702, false);
    EXPECT_EQ(lv800::LV800_TPHDownWhenOn(lv800::g_lv800), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(lv800::LV800_TPHUpWhenOn(lv800::g_lv800), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    EXPECT_EQ(lv800::LV800_TPHDownWhenOn(lv800::g_lv800), TOLMARIX_OK);
    EXPECT_TRUE(device.state.head_down);
    EXPECT_EQ(lv800::LV800_TPHUpWhenOn(lv800::g_lv800), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x8C), Out(0x8B)));
    EXPECT_FALSE(device.state.head_down);
}

// Capture starts after the log is enabled, so only what follows is compared. The first line comes
// from the scanner check in the outer call, the second from the paper test further in. The text is
// compared exactly, so any other output in between, including from switching on, fails the test.
TEST_F(Lv800HeadSettings, RefusedPrintsSayWhyWhileTheLogSwitchIsOn) {
    auto& device = OpenPrinter(0xB702, false);
    lv800::LV800_EnableLog(lv800::g_lv800);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_TPHPrint(0, 100), TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    device.state.status = kNoPaper;
    EXPECT_EQ(VQ_TPHPrint(0, 100), TOLMARIX_NO_SHEET);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "LV800_VQ_TPHPrint : make sure that feeder eanbled.\n"
              "LV800_KM_TPHPrint : No Paper.\n");
}

}  // namespace
}  // namespace tolmarix::testing
