// The RK370XE's prints: VQ_TPHPrintA4 with its corrected position and its sheet checks by mode,
// VQ_TPHPrint on this driver's own geometry, and the print head's small operations.
#include <functional>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk370xe/rk370xe_print.h"
#include "sim/rk350/rk350_scanner.h"
#include "tests/drivers/rk370xe_print/rk370xe_print_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
using testing::Pause;
using testing::Picture;
using testing::Strings;
using Bytes = std::vector<uint8_t>;

constexpr int kLines = 40;

class Rk370xePrint : public testing::Rk370xePrintTest {
protected:
    // A RAM image of 40 lines of 216 bytes in the device and in the driver.
    void SetUp() override {
        Rk370xePrintTest::SetUp();
        OpenPrinter();
        Picture p(1728, kLines, 1, 0x0F);
        ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 1), TOLMARIX_OK);
        stored = scanner().state.memory.buffer[2];
        bus.clear_transcript();
    }
    // VQ_TPHPrintA4 with what it writes on standard output.
    int PrintA4(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag,
                std::string* out = nullptr) {
        ::testing::internal::CaptureStdout();
        const int result = VQ_TPHPrintA4(image, position, mode, flag);
        const std::string text = ::testing::internal::GetCapturedStdout();
        if (out != nullptr) *out = text;
        return result;
    }
    // The device's status flags (bits 0 to 2) clear: reported as set, a sheet at the head.
    void SheetAtHead(bool at_head) {
        auto& status = scanner().state.status;
        status = at_head ? status & ~0x7u : status | 0x7u;
    }
    Bytes stored;
};

TEST_F(Rk370xePrint, A4PrintPreparesTheHeadChecksTheSheetAndPrintsAtTheCorrectedPosition) {
    std::string out;
    EXPECT_EQ(PrintA4(1, 1000, 0, 0, &out), TOLMARIX_OK);
    EXPECT_EQ(out, "pos[565.217391]\n");
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Pause(200), Out(0xC0, 0), Out(0x87, 0),
                                    In(0x51, 4), Out(0x96, 216, kLines), Out(0x91, 0, 7),
                                    Out(0xB4, 216 * kLines, 0x4000), Out(0x9B, 2, 3), In(0x51, 4),
                                    Out(0x88, 1, 565), Out(0x8B)));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_EQ(head->printed[0].raster, stored);
    EXPECT_FALSE(head->printed[0].direction);
    EXPECT_FALSE(head->printed[0].flag);
    EXPECT_EQ(rk370().print_area_bytes_per_line, 216);
}

struct PositionCase {
    uint32_t position;
    const char* text;
    uint16_t sent;
};

// The position is shortened as the print length of a print and scan is, printed with six
// decimals whatever the log switch says, and sent truncated.
TEST_F(Rk370xePrint, A4PrintCorrectsThePositionByItsTable) {
    const PositionCase cases[] = {
        {0, "pos[0.000000]\n", 0},          {150, "pos[0.000000]\n", 0},
        {199, "pos[0.000000]\n", 0},        {200, "pos[66.666667]\n", 66},
        {299, "pos[99.666667]\n", 99},      {300, "pos[150.000000]\n", 150},
        {500, "pos[261.904762]\n", 261},    {700, "pos[381.818182]\n", 381},
        {1000, "pos[565.217391]\n", 565},   {1100, "pos[641.666667]\n", 641},
        {1500, "pos[900.000000]\n", 900},   {1900, "pos[1169.230769]\n", 1169},
        {0xFFFFFFFF, "pos[0.000000]\n", 0},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.position);
        bus.clear_transcript();
        std::string out;
        EXPECT_EQ(PrintA4(0, c.position, 0, 0, &out), TOLMARIX_OK);
        EXPECT_EQ(out, c.text);
        EXPECT_THAT(Seen(), Contains(Out(0x88, 0, c.sent)));
    }
}

// Mode 1 prepares the head with a delay and the move bit, judges the first sheet check by the
// reported status bits 0 to 2 alone and puts mode and flag into the print request.
TEST_F(Rk370xePrint, A4PrintInMode1JudgesTheSheetByTheReportedBits0To2) {
    scanner().insert_sheet(false);
    SheetAtHead(true);
    EXPECT_EQ(PrintA4(0, 1000, 1, 1), TOLMARIX_OK);
    const Strings seen = Seen();
    EXPECT_THAT(seen, Contains(Out(0xC0, 10)));
    EXPECT_THAT(seen, Contains(Out(0x87, 1)));
    EXPECT_THAT(seen, Contains(Out(0x88, 0xC0, 565)));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_TRUE(head->printed[0].direction);
    EXPECT_TRUE(head->printed[0].flag);
    EXPECT_EQ(head->printed[0].image, 0);

    // A sheet at the paper sensors alone is no sheet in mode 1.
    bus.clear_transcript();
    scanner().insert_sheet(true);
    SheetAtHead(false);
    EXPECT_EQ(PrintA4(0, 1000, 1, 0), TOLMARIX_NO_SHEET);
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Pause(200), Out(0xC0, 10), Out(0x87, 1),
                                    In(0x51, 4), Out(0x8B)));
}

// A sheet gone by the second check stops a mode-0 print only.
TEST_F(Rk370xePrint, ASheetGoneByTheSecondCheckStopsOnlyMode0) {
    scanner().on_out(0x9B, [this](const sim::Request&) {
        scanner().insert_sheet(false);
        return true;
    });
    EXPECT_EQ(PrintA4(1, 1000, 0, 0), TOLMARIX_NO_SHEET);
    EXPECT_TRUE(head->printed.empty());
    scanner().insert_sheet(true);
    SheetAtHead(true);
    EXPECT_EQ(PrintA4(1, 1000, 1, 0), TOLMARIX_OK);
    EXPECT_EQ(head->printed.size(), 1u);
}

// VQ_TPHPrint on model code 3 prints as the RK350 driver does, with the image's geometry as
// this driver stored it; an RK350 opened before in the process plays no part.
TEST_F(Rk370xePrint, TheFamilysPrintUsesThisDriversGeometry) {
    driver().print_geometry = {24, 300, 24, 384};  // what an RK350 left
    Picture p(200, 100, 8, 0x00);
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0xC0, 0), Out(0x87), Pause(200), In(0x51, 4),
                                    Out(0x96, 0x80D8, 100), Out(0x91, 0, 7),
                                    Out(0xB4, 21600, 0x4000), Out(0x9B, 2, 3), In(0x51, 4),
                                    Out(0x88, 0x80, 500), Out(0xC0, 50), Out(0x8B)));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_EQ(head->printed[0].raster, RomFlash(21600));
    EXPECT_EQ(driver().print_geometry, (rk350::PrintImageGeometry{24, 300, 24, 384}));

    EXPECT_EQ(VQ_TPHPrintDirection(0, 500, 0), TOLMARIX_NOT_SUPPORTED);
}

// ---- the head's small operations -------------------------------------------------------------

TEST_F(Rk370xePrint, TheHeadsSmallOperationsSendTheirRequestAndAnswer4WhenItFails) {
    uint32_t first = 0, second = 0;
    uint8_t density = 0;
    const testing::OneRequestOperation operations[] = {
        {"TPHUp", [] { return rk370xe::RK370XE_TPHUp(); }, {Out(0x8B)}, 0x8B, false},
        {"TPHDown", [] { return rk370xe::RK370XE_TPHDown(); }, {Out(0x8C)}, 0x8C, false},
        {"ResetHead", [] { return rk370xe::RK370XE_ResetHead(); }, {Out(0xC0, 0), Out(0x87)},
         0x87, false},
        {"PreparePrintArea", [] { return rk370xe::RK370XE_PreparePrintArea(10); },
         {Out(0x91, 0, 7), Out(0xB4, 2160, 0x4000)}, 0xB4, false},
        {"ReadSpeedPair", [&] { return rk370xe::RK370XE_ReadSpeedPair(&first); }, {In(0x5C, 4)},
         0x5C, true},
        {"ReadTPHMoveSpeed", [&] { return rk370xe::RK370XE_ReadTPHMoveSpeed(&first, &second); },
         {In(0x5C, 4)}, 0x5C, true},
        {"ReadPrintImageInfo", [] { return rk370xe::RK370XE_ReadPrintImageInfo(); },
         {In(0x5B, 8)}, 0x5B, true},
        {"SetDensity", [] { return rk370xe::RK370XE_SetDensity(90); }, {Out(0xC4, 90)}, 0xC4,
         false},
        {"GetDensity", [&] { return rk370xe::RK370XE_GetDensity(&density); }, {In(0xC4, 1)}, 0xC4,
         true},
        {"SetDensityChecked", [] { return rk370xe::RK370XE_SetDensityChecked(100); },
         {Out(0xC4, 100)}, 0xC4, false},
        {"GetDensityChecked", [&] { return rk370xe::RK370XE_GetDensityChecked(&density); },
         {In(0xC4, 1)}, 0xC4, true},
    };
    rk370().print_area_bytes_per_line = 216;
    ExpectEachSendsAndFails(operations);
}

TEST_F(Rk370xePrint, TheSmallOperationsKeepWhatTheDeviceSaid) {
    scanner().state.head_move_speed = {7, 9};
    uint32_t first = 0, second = 0;
    ASSERT_EQ(rk370xe::RK370XE_ReadTPHMoveSpeed(&first, &second), TOLMARIX_OK);
    EXPECT_EQ(first, 7u);
    EXPECT_EQ(second, 9u);
    first = 0;
    ASSERT_EQ(rk370xe::RK370XE_ReadSpeedPair(&first), TOLMARIX_OK);
    EXPECT_EQ(first, 7u);

    scanner().state.print_geometry = {216, 12, 216, 34};
    ASSERT_EQ(rk370xe::RK370XE_ReadPrintImageInfo(), TOLMARIX_OK);
    EXPECT_EQ(rk370().print_geometry, (rk350::PrintImageGeometry{216, 12, 216, 34}));

    ASSERT_EQ(rk370xe::RK370XE_SetDensity(90), TOLMARIX_OK);
    EXPECT_EQ(g_density, 90);
    scanner().state.density = 33;
    uint8_t density = 0;
    ASSERT_EQ(rk370xe::RK370XE_GetDensity(&density), TOLMARIX_OK);
    EXPECT_EQ(density, 33);
    EXPECT_EQ(g_density, 33);

    EXPECT_EQ(rk370xe::RK370XE_SetDensityChecked(128), TOLMARIX_OUT_OF_RANGE);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(rk370xe::RK370XE_SetDensityChecked(1), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(rk370xe::RK370XE_GetDensityChecked(&density), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
}

// The dumps read the ROM image back through the print buffer, after a search for the scanner.
TEST_F(Rk370xePrint, TheDumpsWriteThePrintBufferToAFile) {
    Picture p(1728, 10, 1, 0xF0);
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    bus.clear_transcript();
    const std::string path = files.file("dump.bin");
    ASSERT_EQ(rk370xe::RK370XE_DumpPrintMemory(path.c_str(), 10), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 7), Out(0xB4, 240, 0x4000),
                                    Out(0x9A, 240, 0x4000)));
    EXPECT_EQ(testing::ReadFile(path), RomFlash(240));

    bus.clear_transcript();
    ASSERT_EQ(rk370xe::RK370XE_DumpPrintArea(path.c_str(), 10), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x9A, 240, 0x4000)));

    scanner().on_out(0x9A, [this](const sim::Request&) {
        bus.device(0).unplug();
        return true;
    });
    bus.clear_transcript();
    EXPECT_EQ(rk370xe::RK370XE_DumpPrintArea(path.c_str(), 10), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(bus.events(sim::Op::Read), IsEmpty());
}

}  // namespace
}  // namespace tolmarix
