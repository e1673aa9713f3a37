// Printing a stored image on the RK350's head through VQ_TPHPrint, VQ_TPHPrintDirection and
// VQ_TPHPrintA4: the sequence, the sheet checks, and the head raised after every failure that
// follows its preparation.
#include <string>
#include <vector>

#include "drivers/rk350/rk350_requests.h"
#include "sim/firmware/print_head.h"
#include "tests/drivers/rk220_print_head/print_head_fixture.h"
#include "tests/drivers/rk350/rk350_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;
using testing::In;
using testing::Out;
using testing::Pause;
using testing::Picture;
using testing::Strings;
using Bytes = std::vector<uint8_t>;

class Rk350Print : public testing::Rk350Test {
protected:
    // An RK350 holding a sheet, with a RAM image of `lines` lines stored.
    void OpenWithRamImage(int32_t lines) {
        OpenAndSwitchOn();
        head = sim::AttachRk220PrintHead(scanner());
        scanner().insert_sheet();
        Picture p(100, lines, 8, 0x00);
        ASSERT_EQ(VQ_TPHSaveRAMBuf(p.handed_over()), TOLMARIX_OK);
        stored = scanner().state.memory.buffer[2];
        bus.clear_transcript();
    }
    std::shared_ptr<sim::PrintHeadLog> head;
    Bytes stored;
};

// The whole print of a RAM image of 40 lines, with the pauses.
const Strings kPrintRam40 = {
    Pause(200),          Out(0xC0, 0),         Out(0x87),
    Pause(200),          In(0x51, 4),          Out(0x96, 24, 40),
    Out(0x91, 0, 7),     Out(0xB4, 960, 0x4000), Out(0x9B, 2, 3),
    In(0x51, 4),         Out(0x88, 0x81, 500), Out(0xC0, 50),
    Out(0x8B)};

TEST_F(Rk350Print, RamImagePrintsAfterTheHeadIsPreparedAndTheSheetChecked) {
    OpenWithRamImage(40);
    EXPECT_EQ(VQ_TPHPrint(1, 500), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(kPrintRam40));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_EQ(head->printed[0].raster, stored);
    EXPECT_FALSE(scanner().state.head_down);
}

// On model code 1 the A4 print is the ordinary print; its mode and flag play no part.
TEST_F(Rk350Print, A4PrintIgnoresItsModeAndFlag) {
    OpenWithRamImage(40);
    EXPECT_EQ(VQ_TPHPrintA4(1, 500, 1, 1), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(kPrintRam40));
}

// Without a direction the head is not prepared and no sheet is looked for.
TEST_F(Rk350Print, DirectionZeroPrintsWithoutPreparationOrSheetChecks) {
    OpenWithRamImage(40);
    scanner().insert_sheet(false);
    EXPECT_EQ(VQ_TPHPrintDirection(1, 500, 0), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0x96, 24, 40), Out(0x91, 0, 7),
                                    Out(0xB4, 960, 0x4000), Out(0x9B, 2, 3), Out(0x88, 1, 500),
                                    Out(0xC0, 50), Out(0x8B)));
}

// The ROM image prints with its own pair, bit 15 set in the geometry request.
TEST_F(Rk350Print, RomImagePrintsWithTheRomPair) {
    OpenWithRamImage(40);
    driver().print_geometry.rom_bytes_per_line = 24;
    driver().print_geometry.rom_lines = 300;
    EXPECT_EQ(VQ_TPHPrint(0, 20), TOLMARIX_OK);
    EXPECT_THAT(Seen(), Contains(Out(0x96, 0x8018, 300)));
    EXPECT_THAT(Seen(), Contains(Out(0xB4, 7200, 0x4000)));
    EXPECT_THAT(Seen(), Contains(Out(0x88, 0x80, 20)));
}

TEST_F(Rk350Print, NoSheetRaisesTheHeadAndAnswers16) {
    OpenWithRamImage(40);
    scanner().insert_sheet(false);
    rk350::RK350_LogOn(driver());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_TPHPrint(1, 500), TOLMARIX_NO_SHEET);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "A6_KM_TPHPrint : No Paper.\n");
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0xC0, 0), Out(0x87), Pause(200), In(0x51, 4),
                                    Out(0x8B)));
    EXPECT_TRUE(head->printed.empty());
}

}  // namespace
}  // namespace tolmarix
