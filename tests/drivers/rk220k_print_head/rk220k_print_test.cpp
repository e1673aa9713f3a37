// Printing on the RK220K: the print sequence as the device sees it for the ROM and the RAM
// image, the raster that goes on paper, the length in motor steps, the sheet tests before and
// during the sequence, failed requests, and the head move.
#include <gmock/gmock.h>

#include "drivers/rk220k/rk220k_print_head.h"
#include "tests/drivers/rk220k_print_head/rk220k_print_fixture.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::In;
using testing::Join;
using testing::Out;
using testing::Pause;
using testing::Picture;
using testing::Strings;

class Rk220kPrint : public testing::Rk220kPrintTest {
protected:
    // Opens the scanner and stores an image of `lines` lines as the ROM image and one of
    // `lines` + 2 as the RAM image, the transcript cleared.
    void StoreBoth(int32_t lines = 10) {
        OpenScanner();
        Picture rom(8, lines, 1, 0x00), ram(16, lines + 2, 1, 0xFF);
        ASSERT_EQ(VQ_TPHSaveData(File(rom, "rom.bmp").c_str(), 0), TOLMARIX_OK);
        ASSERT_EQ(VQ_TPHSaveData(File(ram, "ram.bmp").c_str(), 1), TOLMARIX_OK);
        bus.clear_transcript();
    }
};

// The head move: a pause, the paper test, the delay, the move.
Strings HeadMove() { return {Pause(200), In(0x51, 4), Out(0xC0, 10), Out(0x87)}; }

TEST_F(Rk220kPrint, TheRomImagePrintsAfterTheMoveWithItsGeometryAndArea) {
    StoreBoth();
    EXPECT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(Join({{Pause(200)}, HeadMove(),
                                               {Pause(300), In(0x51, 4), Out(0x96, 0x80D8, 10),
                                                Out(0x91, 0x0000, 0x0007), Out(0xB4, 2160, 0x4000),
                                                Out(0x9B, 2, 3), In(0x51, 4), Out(0x88, 0, 565),
                                                Out(0x8B)}})));
    ASSERT_EQ(Printed().size(), 1u);
    const sim::PrintedImage& p = Printed()[0];
    EXPECT_EQ(p.image, 0);
    EXPECT_TRUE(p.sheet);
    EXPECT_EQ(p.raster, Buffer(1));
    EXPECT_THAT(sim::RomPrintImage(scanner(), 2160), ElementsAreArray(p.raster));
    EXPECT_FALSE(scanner().state.head_down);
}

TEST_F(Rk220kPrint, AnyOtherImageValuePrintsTheRamImageAndGoesOutAsItIs) {
    StoreBoth();
    EXPECT_EQ(VQ_TPHPrint(5, 300), TOLMARIX_OK);
    const Strings sent = Sent();
    // The print area comes from the flash at the RAM image's size.
    EXPECT_THAT(sent, Contains(Out(0x96, 216, 12)));
    EXPECT_THAT(sent, Contains(Out(0xB4, 12 * 216, 0x4000)));
    EXPECT_THAT(sent, Contains(Out(0x88, 5, 150)));
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0].raster, Buffer(2));
    EXPECT_EQ(state().print_stride, 216u);
}

// Length to motor steps: L - L / d by range, truncated; nothing below 200.
struct StepsCase {
    int32_t length;
    int32_t steps;
};

void PrintTo(const StepsCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "length", c.length, "steps", c.steps);
}

class Rk220kPrintSteps : public ::testing::TestWithParam<StepsCase> {};

TEST_P(Rk220kPrintSteps, FollowTheRangeOfTheLength) {
    EXPECT_EQ(rk220k::PrintLengthToSteps(GetParam().length), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, Rk220kPrintSteps,
    ::testing::Values(StepsCase{-5, 0}, StepsCase{0, 0}, StepsCase{199, 0}, StepsCase{200, 66},
                      StepsCase{299, 99}, StepsCase{300, 150}, StepsCase{499, 249},
                      StepsCase{500, 261}, StepsCase{699, 366}, StepsCase{700, 381},
                      StepsCase{900, 508}, StepsCase{1000, 565}, StepsCase{1100, 641},
                      StepsCase{1500, 900}, StepsCase{1899, 1139}, StepsCase{1900, 1169},
                      StepsCase{100000, 61538}));

TEST_F(Rk220kPrint, AShortLengthPrintsNoSteps) {
    StoreBoth();
    EXPECT_EQ(VQ_TPHPrint(0, static_cast<uint32_t>(-5)), TOLMARIX_OK);
    EXPECT_THAT(Sent(), Contains(Out(0x88, 0, 0)));
}

// Where the sheet goes missing: at the head move, after it, or just before the print.
struct SheetCase {
    const char* name;
    int reads_with_sheet;
    bool moved;
    bool loaded;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class Rk220kPrintSheet : public Rk220kPrint, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(Rk220kPrintSheet, NoSheetAnswers16AndPrintsNothing) {
    const SheetCase& c = GetParam();
    StoreBoth();
    SheetLeavesAfter(c.reads_with_sheet);
    EXPECT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_NO_SHEET);
    const Strings sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Out(0x87)), c.moved ? 1 : 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Out(0xC0, 10)), c.moved ? 1 : 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Out(0x9B, 2, 3)), c.loaded ? 1 : 0);
    EXPECT_THAT(sent, Not(Contains(Out(0x88, 0, 565))));
    EXPECT_EQ(sent.back(), In(0x51, 4));
    EXPECT_THAT(Printed(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Moments, Rk220kPrintSheet,
                         ::testing::Values(SheetCase{"AtTheMove", 0, false, false},
                                           SheetCase{"AfterTheMove", 1, true, false},
                                           SheetCase{"BeforeThePrint", 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk220kPrint, TheMoveDelayDoesNotCount) {
    StoreBoth();
    FailRequest(0xC0, false);
    EXPECT_EQ(VQ_TPHPrint(0, 1000), TOLMARIX_OK);
    EXPECT_EQ(Printed().size(), 1u);
}

TEST_F(Rk220kPrint, TheHeadMovesWithASheetWhateverTheScannerState) {
    OpenScanner();
    g_scannerOn = 0;
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(HeadMove()));
    EXPECT_THAT(scanner().state.head_moves, ElementsAre(0));

    bus.clear_transcript();
    FailRequest(0x87, false);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_DEVICE_ERROR);
    FailRequest(0x51, true);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_DEVICE_ERROR);
    scanner().insert_sheet(false);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_NO_SHEET);
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), In(0x51, 4)));
}

TEST_F(Rk220kPrint, TheColourModelTakesNoRecordForItsRamImage) {
    OpenScanner();
    Picture p(8, 4, 1);
    ScanImage image = p.view();
    EXPECT_EQ(VQ_TPHSaveRAMBuf(&image), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(image.data, p.rows.data());  // the caller keeps it
    EXPECT_THAT(Sent(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix
