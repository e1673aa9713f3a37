// Printing on the LV800's head: the length adjustment, the paper tests and the sheet moved to
// the head, the stored image loaded from flash for either image, the head raised after the
// print; and the head move.
#include "core/connection_state.h"
#include "device/device_memory.h"
#include "drivers/lv800/lv800_print.h"
#include "tests/drivers/lv800_firmware_print/lv800_print_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

// Store goes through the real export, so the driver's geometry and the device's memory agree
// before a print begins.
class Lv800Print : public Lv800DeviceTest {
protected:
    // Image `index` stored from a 1-bit picture of `lines` rows, 8 pixels wide; its raster.
    Bytes Store(int index, int32_t lines, uint8_t first_byte = 0x80) {
        Picture picture(8, lines, 1, 0x00);
        for (int32_t r = 0; r < lines; ++r) picture.at(r, 0) = first_byte;
        EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), index), TOLMARIX_OK);
        // Drops the store's own requests, so that a test's exact list starts with the print.
        bus.clear_transcript();
        // Image 0 is read back from flash, 24 bytes a line; image 1 lives in the RAM buffer.
        return index == 0 ? Flash(kRomPrintImageAddress, 24 * static_cast<uint32_t>(lines))
                          : device_state().memory.buffer[2];
    }
};

// Paper is tested three times: twice before the image is loaded and once more just before 0x88.
// The stored 3 lines give the 72 bytes loaded, and 500 is sent as 438. 0x88 carries the image as
// its value and the length as its index.
TEST_F(Lv800Print, StoredImage0IsLoadedFromFlashAndPrintedWithTheAdjustedLength) {
    OpenPrinter();
    const Bytes raster = Store(0, 3);
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_OK);
    EXPECT_THAT(Seen(),
                ElementsAre(Pause(200), In(0x51, 4), Pause(200), In(0x51, 4),
                            Out(0x96, 0x8018, 3), Out(0x91, 0x0000, 0x0007), Out(0xB4, 72, 0x2000),
                            Out(0x9B, 2, 3), In(0x51, 4), Out(0x88, 0, 438), Out(0x8B)));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_EQ(head->printed[0].image, 0);
    EXPECT_EQ(head->printed[0].steps, 438u);
    EXPECT_EQ(head->printed[0].raster, raster);
    EXPECT_FALSE(device_state().head_down);
}

// Five stored lines make the load 24 * 5 = 120 bytes, taken from the flash image's address
// although image 1 is in RAM. The load uses 0x2000 and not the 0x4000 of the RAM store, and the
// printed raster is still the stored one. Image 5 is sent as 1.
TEST_F(Lv800Print, Image1StillLoadsItsSizeFromTheRomImagesFlashBeforeThePrint) {
    OpenPrinter();
    const Bytes raster = Store(1, 5, 0x0F);
    for (int image : {1, 5}) {
        SCOPED_TRACE(image);
        bus.clear_transcript();
        EXPECT_EQ(VQ_TPHPrint(image, 100), TOLMARIX_OK);
        EXPECT_THAT(Sent(), ElementsAre(In(0x51, 4), In(0x51, 4), Out(0x96, 0x0018, 5),
                                        Out(0x91, 0x0000, 0x0007), Out(0xB4, 120, 0x2000),
                                        Out(0x9B, 2, 3), In(0x51, 4), Out(0x88, 1, 50), Out(0x8B)));
        EXPECT_EQ(head->printed.back().raster, raster);
    }
}

// Lengths below 100 send 0, negative ones included, so nothing wraps in the unsigned field. The
// table is not smooth: 199 sends 100 but 200 sends 150, and 499 sends 416 but 500 sends 438. The
// pairs on either side of such steps pin down where each range starts.
TEST_F(Lv800Print, LengthSentFollowsTheAdjustmentTable) {
    OpenPrinter();
    const struct {
        int length;
        uint16_t sent;
    } cases[] = {{-5, 0},     {99, 0},      {100, 50},    {199, 100},   {200, 150},
                 {300, 250},  {499, 416},   {500, 438},   {700, 630},   {900, 825},
                 {1000, 929}, {1100, 1032}, {1200, 1134}, {1300, 1235}, {1399, 1330},
                 {1400, 1337}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        bus.clear_transcript();
        EXPECT_EQ(VQ_TPHPrint(0, c.length), TOLMARIX_OK);
        const auto sent = Sent();
        // The print is the request before the final head-up; without two entries the unsigned
        // index below would wrap.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[sent.size() - 2], Out(0x88, 0, c.sent));
    }
}

// Bit 0 of the status is set, so after the first read the driver sends the move, 0xC0 then 0x87,
// before it pauses and reads the sensors again. With paper at both sensors these two requests are
// absent.
TEST_F(Lv800Print, SheetMissingAtTheFirstSensorIsMovedToTheHeadBeforeBothAreRead) {
    auto& device = OpenPrinter();
    device.state.status = kOnlySecondSensorSeesPaper;
    EXPECT_EQ(VQ_TPHPrint(0, 100), TOLMARIX_OK);
    const auto seen = Seen();
    // Guards the iterator range below, which needs seven entries to exist.
    ASSERT_GE(seen.size(), 7u);
    EXPECT_THAT(std::vector<std::string>(seen.begin(), seen.begin() + 7),
                ElementsAre(Pause(200), In(0x51, 4), Pause(200), Out(0xC0, 0, 0), Out(0x87),
                            Pause(200), In(0x51, 4)));
    EXPECT_EQ(head->printed.size(), 1u);
}

// The last request is a status read and the load count is 0, so the print stops without touching
// the device's image buffer or the head.
TEST_F(Lv800Print, NoSheetAtEitherSensorAnswers16BeforeTheImageIsLoaded) {
    auto& device = OpenPrinter();
    device.state.status = kNoPaper;
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    EXPECT_EQ(Sent().back(), In(0x51, 4));
    EXPECT_EQ(device.state.memory.loads, 0);
    EXPECT_TRUE(head->printed.empty());
}

// The handler takes the paper away when 0x9B arrives, which falls between the load and the last
// status read. The load of 4608 bytes has therefore been sent, but neither 0x88 nor 0x8B follows.
TEST_F(Lv800Print, SheetGoneAfterTheImageWasLoadedAnswers16WithoutPrinting) {
    auto& device = OpenPrinter();
    // The third status read, after the head-move pair, finds no sheet.
    device.on_out(0x9B, [&device](const sim::Request&) {
        device.state.status = kNoPaper;
        return true;
    });
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    EXPECT_THAT(Sent(), ::testing::Contains(Out(0xB4, 24 * 192, 0x2000)));
    EXPECT_EQ(Sent().back(), In(0x51, 4));
    EXPECT_TRUE(head->printed.empty());
}

// One failing request and its outcome: in tells a read from a write, and nth counts the requests
// with that code from 1.
struct PrintFailure {
    const char* name;
    uint8_t code;
    bool in;
    int nth;
    int answer;
    // Whether 0x8B is the last request sent, even when that request is the one that fails.
    bool head_raised;
};

void PrintTo(const PrintFailure& c, std::ostream* os) { *os << c.name; }

class Lv800PrintFailure : public Lv800DeviceTest,
                          public ::testing::WithParamInterface<PrintFailure> {};

TEST_P(Lv800PrintFailure, EndsThePrintWithItsStatus) {
    const PrintFailure& c = GetParam();
    OpenPrinter();
    FailNth(c.code, c.in, c.nth);
    EXPECT_EQ(VQ_TPHPrint(0, 500), c.answer);
    const auto sent = Sent();
    EXPECT_EQ(sent.back() == Out(0x8B), c.head_raised);
    // Only a failed head-up comes after a completed print, so it is the one case where the log may
    // hold an entry.
    EXPECT_TRUE(head->printed.empty() || c.code == 0x8B);
}

// Status request 0x51 occurs three times in a print, so nth selects the step. Failures before 0x88
// end the print without a head-up. Once 0x88 has been sent, the head is raised even if that
// request failed, and the print's error is still the answer. A failed head-up is reported although
// the sheet was printed.
INSTANTIATE_TEST_SUITE_P(
    EachStep, Lv800PrintFailure,
    ::testing::Values(PrintFailure{"paper_test", 0x51, true, 1, TOLMARIX_DEVICE_ERROR, false},
                      PrintFailure{"sensors", 0x51, true, 2, TOLMARIX_DEVICE_ERROR, false},
                      PrintFailure{"geometry", 0x96, false, 1, TOLMARIX_DEVICE_ERROR, false},
                      PrintFailure{"flash_address", 0x91, false, 1, TOLMARIX_DEVICE_ERROR, false},
                      PrintFailure{"load", 0xB4, false, 1, TOLMARIX_DEVICE_ERROR, false},
                      PrintFailure{"head_move_pair", 0x9B, false, 1, TOLMARIX_DEVICE_ERROR, false},
                      PrintFailure{"sensors_again", 0x51, true, 3, TOLMARIX_DEVICE_ERROR, false},
                      PrintFailure{"print", 0x88, false, 1, TOLMARIX_DEVICE_ERROR, true},
                      PrintFailure{"head_up", 0x8B, false, 1, TOLMARIX_DEVICE_ERROR, true}),
    CaseName<PrintFailure>);

// The scanner is checked first and the motor second, both ahead of the first pause, so the refused
// calls leave the transcript empty.
TEST_F(Lv800Print, NeedsTheScannerOnAndTheMotorStopped) {
    OpenPrinter(0xB702, false);
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    g_motorRunning = 1;
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_MOTOR_RUNNING);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Lv800Print, HeadMoveSendsTheBDelayThenTheMove) {
    OpenPrinter();
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0xC0, 0, 0), Out(0x87)));
    EXPECT_THAT(device_state().head_moves, ElementsAre(0));

    bus.clear_transcript();
    FailNth(0xC0, false, 1);  // not looked at
    // With both requests failing, the last entry tells them apart: it is 0x87 only if the driver
    // carried on after the failed 0xC0.
    FailNth(0x87, false, 1);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().back(), Out(0x87));
}

// ---- the prepared print, which no export reaches --------------------------------------------------

class Lv800PreparedPrint : public Lv800DeviceTest {
protected:
    // Needs a firmware word of at least 0xB702. The transcript is cleared so that only the print
    // that follows is listed. A failed ASSERT here leaves this helper but not the calling test.
    void Prepare(uint16_t word) {
        OpenPrinter(word);
        ASSERT_EQ(lv800::LV800_PreparePrint(4, 0, lv800::g_lv800), TOLMARIX_OK);
        EXPECT_EQ(device_state().use_option, (std::array<uint16_t, 2>{4, 0}));
        bus.clear_transcript();
    }
};

// 0xB701 is one below the lowest word accepted. The refusal comes before any request, and
// print_prepared stays 0, so later prints take the ordinary path.
TEST_F(Lv800PreparedPrint, IsRefusedBelowFirmwareWord0xB702) {
    OpenPrinter(0xB701);
    EXPECT_EQ(lv800::LV800_PreparePrint(4, 0, lv800::g_lv800), TOLMARIX_NOT_SUPPORTED);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_EQ(lv800::g_lv800.print_prepared, 0);
}

// A prepared print drops the pauses and reads the status once before loading and twice after 0x9B.
// From 0xB704 on, 0x88 is a one-byte read whose answer the driver checks, with the length 438
// still in the index; 0xB703 keeps the plain write.
TEST_F(Lv800PreparedPrint, LaterFirmwareAnswersTheStatusFormAndEarlierThePlainPrint) {
    const struct {
        uint16_t word;
        std::string print;
    } cases[] = {{0xB704, In(0x88, 1, 0x0100, 438)}, {0xB703, Out(0x88, 0, 438)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        Prepare(c.word);
        EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(In(0x51, 4), Out(0x96, 0x8018, 192),
                                        Out(0x91, 0x0000, 0x0007), Out(0xB4, 24 * 192, 0x2000),
                                        Out(0x9B, 2, 3), In(0x51, 4), In(0x51, 4), c.print,
                                        Out(0x8B)));
        // Prepare reopens the printer and attaches a new log, so the count is 1 in each pass and
        // does not add up.
        EXPECT_EQ(head->printed.size(), 1u);
    }
}

// Two refusals give the same answer by different routes. With print status 1 the print request was
// sent, so the head must be raised afterwards. With paper only at the first sensor the print ends
// at a status read, before 0x88, and no head-up follows.
TEST_F(Lv800PreparedPrint, RefusedStatusRaisesTheHeadAndNoPaperAtTheSecondSensorDoesNot) {
    Prepare(0xB704);
    device_state().print_status = 1;
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    EXPECT_EQ(Sent().back(), Out(0x8B));

    device_state().print_status = 0;
    device_state().status = kOnlyFirstSensorSeesPaper;
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    EXPECT_EQ(Sent().back(), In(0x51, 4));
    EXPECT_TRUE(head->printed.empty());
}

}  // namespace
}  // namespace tolmarix::testing
