// Printing on the LV800N's head: the canvas's geometry and load sent at print time for either
// image, the length passed through but on the long-delay firmware words, the sheet moved to the
// head when only the second sensor sees it, and the head raised after the print; the head move.
#include "core/connection_state.h"
#include "device/device_memory.h"
#include "tests/drivers/lv800n_firmware_print/lv800n_print_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Bytes = std::vector<uint8_t>;

class Lv800nPrint : public Lv800nDeviceTest {
protected:
    // Image `index` stored from a 1-bit picture of `lines` rows; its raster.
    Bytes Store(int index, int32_t lines, uint8_t first_byte) {
        // A 1-bit picture 8 pixels wide has its pixels in the first byte of each row, so
        // first_byte sets the pattern of every line.
        Picture picture(8, lines, 1, 0xFF);
        for (int32_t r = 0; r < lines; ++r) picture.at(r, 0) = first_byte;
        EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), index), TOLMARIX_OK);
        // Drops the requests of the store, so that a test sees just those of the print.
        bus.clear_transcript();
        // The raster is taken from where the device keeps it: 200 lines of 24 bytes, 4800 in all,
        // in flash for image 0 and in buffer 2 for image 1.
        return index == 0 ? Flash(kRomPrintImageAddress, 4800) : device_state().memory.buffer[2];
    }
};

// Geometry (24 bytes by 200 lines), flash address, load and the 0x9B pair are sent for image 1
// too, although its raster is already in RAM. Two status reads follow, then the print with image
// index and length, then the head goes up.
TEST_F(Lv800nPrint, SendsTheCanvasGeometryAndLoadForEitherImageThenPrintsTheLengthAsGiven) {
    OpenLv800nPrinter();
    const Bytes rom = Store(0, 3, 0x7F);
    const Bytes ram = Store(1, 5, 0x0F);
    const struct {
        int image;
        const Bytes& raster;
    } cases[] = {{0, rom}, {1, ram}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        bus.clear_transcript();
        EXPECT_EQ(VQ_TPHPrint(c.image, 500), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(Out(0x96, 24, 200), Out(0x91, 0x0000, 0x0007),
                                        Out(0xB4, 4800, 0x2000), Out(0x9B, 2, 3), In(0x51, 4),
                                        In(0x51, 4), Out(0x88, c.image, 500), Out(0x8B)));
        ASSERT_FALSE(head->printed.empty());
        EXPECT_EQ(head->printed.back().steps, 500u);
        EXPECT_EQ(head->printed.back().raster, c.raster);
    }
    // The two rasters differ in pattern and line count; were they equal, the raster comparison
    // above could not tell a print of the wrong image.
    EXPECT_NE(rom, ram);
    EXPECT_FALSE(device_state().head_down);
}

// The given length has no effect on a long-delay word: 500 and 37 both become 110. On the plain
// words nothing is clamped, as 99 and 1400 show. The pairs 0xB200/0xB201 and 0xB306/0xB307 sit on
// either side of the change.
TEST_F(Lv800nPrint, LongDelayFirmwareWordsAlwaysPrint110) {
    const struct {
        uint16_t word;
        int length;
        uint16_t sent;
    } cases[] = {{0xB300, 500, 500}, {0xB306, 500, 500}, {0xB307, 500, 110}, {0xB3FF, 37, 110},
                 {0xB201, 500, 110}, {0xB200, 500, 500}, {0xB300, 99, 99},   {0xB300, 1400, 1400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        OpenLv800nPrinter(c.word);
        EXPECT_EQ(VQ_TPHPrint(0, c.length), TOLMARIX_OK);
        const auto sent = Sent();
        ASSERT_GE(sent.size(), 2u);
        // The last request raises the head, so the print is the one before it.
        EXPECT_EQ(sent[sent.size() - 2], Out(0x88, 0, c.sent));
    }
}

TEST_F(Lv800nPrint, SheetSeenOnlyByTheSecondSensorIsMovedToTheHeadBeforeThePrint) {
    const struct {
        const char* name;
        uint32_t status;
        bool moved;
    } cases[] = {{"both", kBothSensorsSeePaper, false},
                 {"first_only", kOnlyFirstSensorSeesPaper, false},
                 {"second_only", kOnlySecondSensorSeesPaper, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& device = OpenLv800nPrinter();
        device.state.status = c.status;
        EXPECT_EQ(VQ_TPHPrint(1, 300), TOLMARIX_OK);
        const auto seen = Seen();
        // The first six entries are the same in all cases: geometry, address, load, the 0x9B pair
        // and two status reads. What follows depends on the sensors.
        const std::vector<std::string> tail(seen.begin() + 6, seen.end());
        if (c.moved)
            EXPECT_THAT(tail, ElementsAre(Pause(200), Out(0xC0, 0, 0), Out(0x87), Pause(200),
                                          Out(0x88, 1, 300), Out(0x8B)));
        else
            EXPECT_THAT(tail, ElementsAre(Out(0x88, 1, 300), Out(0x8B)));
    }
}

// The call stops at the paper test, so the last request is a status read. The preparation has been
// sent by then, but neither the print nor 0x8B follows.
TEST_F(Lv800nPrint, NoSheetAtEitherSensorAnswers16WithoutPrintingOrRaisingTheHead) {
    auto& device = OpenLv800nPrinter();
    device.state.status = kNoPaper;
    driver().base.log_enabled = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "VQ_TPHPrint : No Paper.\n");
    EXPECT_EQ(Seen().back(), In(0x51, 4));
    EXPECT_THAT(Seen(), Not(Contains(Out(0x8B))));
    EXPECT_TRUE(head->printed.empty());
}

struct PrintFailure {
    const char* name;
    uint8_t code;
    bool in;
    // Which request with this code fails, counted from 1; it separates the two 0x51 reads of a
    // print.
    int nth;
    int answer;
    // Whether the head really printed, which can be true even though a request failed.
    bool printed;
};

void PrintTo(const PrintFailure& c, std::ostream* os) { *os << c.name; }

class Lv800nPrintFailure : public Lv800nDeviceTest,
                           public ::testing::WithParamInterface<PrintFailure> {};

TEST_P(Lv800nPrintFailure, EndsThePrintWithItsStatus) {
    const PrintFailure& c = GetParam();
    OpenLv800nPrinter();
    FailNth(c.code, c.in, c.nth);
    EXPECT_EQ(VQ_TPHPrint(0, 500), c.answer);
    EXPECT_EQ(!head->printed.empty(), c.printed);
    // The head goes up exactly when the print request went out.
    EXPECT_EQ(Sent().back() == Out(0x8B), c.code == 0x88 || c.printed);
}

// Failures in the preparation, up to the first status read, turn into 99, while a failed print
// request passes its device error on. The second status read and the head-up request may fail
// without changing the answer.
INSTANTIATE_TEST_SUITE_P(
    EachStep, Lv800nPrintFailure,
    ::testing::Values(PrintFailure{"geometry", 0x96, false, 1, TOLMARIX_FAILURE, false},
                      PrintFailure{"flash_address", 0x91, false, 1, TOLMARIX_FAILURE, false},
                      PrintFailure{"load", 0xB4, false, 1, TOLMARIX_FAILURE, false},
                      PrintFailure{"head_move_pair", 0x9B, false, 1, TOLMARIX_FAILURE, false},
                      PrintFailure{"status_word", 0x51, true, 1, TOLMARIX_FAILURE, false},
                      // The paper test's answer is not used.
                      PrintFailure{"paper_test", 0x51, true, 2, TOLMARIX_OK, true},
                      PrintFailure{"print", 0x88, false, 1, TOLMARIX_DEVICE_ERROR, false},
                      // The head-up result is not looked at.
                      PrintFailure{"head_up", 0x8B, false, 1, TOLMARIX_OK, true}),
    CaseName<PrintFailure>);

TEST_F(Lv800nPrint, PrintAndMoveNeedTheScannerOnAndAnswer99WhileTheMotorRuns) {
    OpenLv800nPrinter(0xB300, false);
    driver().base.log_enabled = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "VQ_TPHPrint : make sure that feeder eanbled.\n"
              "VQ_TPHMove : make sure that feeder eanbled.\n");
    driver().base.log_enabled = 0;
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    // Switching the scanner on may have sent requests; without this the empty list below would not
    // speak for the two refused calls.
    bus.clear_transcript();
    // The connection's flag is set directly, so no motor has to be started. Both entries test it
    // before their first request, and the head move even before its pause.
    g_motorRunning = 1;
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_FAILURE);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_FAILURE);
    EXPECT_THAT(Seen(), IsEmpty());
}

// The 200 pause comes before the first request.
TEST_F(Lv800nPrint, HeadMovePausesThenSendsTheBDelayAndTheMove) {
    OpenLv800nPrinter();
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0xC0, 0, 0), Out(0x87)));

    bus.clear_transcript();
    FailNth(0xC0, false, 1);  // not looked at
    FailNth(0x87, false, 1);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_DEVICE_ERROR);
    // Both requests were set to fail. That 0x87 still went out shows the failure of 0xC0 did not
    // stop the move, so the device error comes from 0x87.
    EXPECT_EQ(Seen().back(), Out(0x87));
}

}  // namespace
}  // namespace tolmarix::testing
