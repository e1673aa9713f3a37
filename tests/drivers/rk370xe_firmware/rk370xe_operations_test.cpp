// The RK370XE's small operations that no export reaches, each the RK350 family's on this
// driver's state: what each sends, what it keeps, and its answer when its request fails.
#include <functional>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "device/platform_table.h"
#include "drivers/rk370xe/rk370xe_open.h"
#include "drivers/rk370xe/rk370xe_print.h"
#include "drivers/rk370xe/rk370xe_scan.h"
#include "drivers/rk370xe/rk370xe_settings.h"
#include "drivers/rk370xe/rk370xe_status.h"
#include "tests/drivers/rk370xe/rk370xe_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
using testing::Pause;
using testing::Strings;

// Calls the driver's own functions directly, without going through the exports, and checks the
// requests, the kept state and the answers. SetUp opens the scanner, switches it on and clears the
// transcript, so a test sees its own requests from the start. A table covers operations that need
// one main request; the tests after it follow values through the state, the eject modes, switching
// and closing, and the scan steps. Several tests change the simulated device or the globals
// between calls, so their later checks depend on the order of the steps.
class Rk370xeOperations : public testing::Rk370xeTest {
protected:
    void SetUp() override {
        OpenAndSwitchOn(kWord);
        bus.clear_transcript();
    }
};

// Each sends its request as the RK350's twin does and answers 4 when the request fails.
TEST_F(Rk370xeOperations, EachSendsItsRequestAndAnswers4WhenItFails) {
    uint8_t byte = 0;
    uint32_t value = 0;
    using namespace rk370xe;
    // Each row gives a name, the call, the exact requests, the code to fail and whether that is an
    // IN request. Some arguments change on the way: SetPixelFormat sends the low byte, 0x102 as 2;
    // SetLamp adds the low four bits, 0x30 as 0x3F; SetPrintImageInfo with 0 first sets the top
    // bit of 216, 0x00D8 as 0x80D8. Command117 sends two requests, and its row fails the second.
    const testing::OneRequestOperation operations[] = {
        {"CheckDevice", [] { return RK370XE_CheckDevice(); }, {Out(0xC3)}, 0xC3, false},
        {"ReadFirmwareVersion", [&] { return RK370XE_ReadFirmwareVersion(&byte); },
         {In(0x53, 1)}, 0x53, true},
        {"ReadFirmwareSubVersion", [&] { return RK370XE_ReadFirmwareSubVersion(&byte); },
         {In(0x50, 1)}, 0x50, true},
        {"ReadVersionBlock", [&] { return RK370XE_ReadVersionBlock(&byte); }, {In(0x53, 4)},
         0x53, true},
        {"ReadUsbSpeed", [&] { return RK370XE_ReadUsbSpeed(&byte); }, {In(0x54, 1)}, 0x54, true},
        {"Command116", [] { return RK370XE_Command116(1); }, {Out(0x74, 1)}, 0x74, false},
        {"Command112", [] { return RK370XE_Command112(); }, {Out(0x70)}, 0x70, false},
        {"Command117", [] { return RK370XE_Command117(); }, {Out(0x75), Out(0x71)}, 0x71, false},
        {"Command190", [] { return RK370XE_Command190(76); }, {Out(0xBE, 76)}, 0xBE, false},
        {"Command192", [] { return RK370XE_Command192(50); }, {Out(0xC0, 50)}, 0xC0, false},
        {"Command189", [] { return RK370XE_Command189(40); }, {Out(0xBD, 40)}, 0xBD, false},
        {"SendTPHMoveSpeed", [] { return RK370XE_SendTPHMoveSpeed(4, 5); }, {Out(0x9B, 4, 5)},
         0x9B, false},
        {"SetPrintImageInfo", [] { return RK370XE_SetPrintImageInfo(0, 216, 10); },
         {Out(0x96, 0x80D8, 10)}, 0x96, false},
        {"PollStatus", [] { return RK370XE_PollStatus(); }, {In(0x51, 4)}, 0x51, true},
        {"GetLedBright", [&] { return RK370XE_GetLedBright(&byte); }, {In(0xF0, 20)}, 0xF0, true},
        {"SetLamp", [] { return RK370XE_SetLamp(0x30); }, {Out(0x83, 0x3F)}, 0x83, false},
        {"MotorStop", [] { return RK370XE_MotorStop(); }, {Out(0x82)}, 0x82, false},
        {"Command128", [] { return RK370XE_Command128(7); }, {Out(0x80, 7)}, 0x80, false},
        {"SendDpiPair", [] { return RK370XE_SendDpiPair(10, 416); }, {Out(0xB5, 10, 416)}, 0xB5,
         false},
        {"SendDPI", [] { return RK370XE_SendDPI(300); }, {Out(0xB6, 300)}, 0xB6, false},
        {"SetScanWidth", [] { return RK370XE_SetScanWidth(2592); }, {Out(0x73, 2592)}, 0x73,
         false},
        {"GetScanWidth", [&] { return RK370XE_GetScanWidth(&value); }, {In(0xA0, 2)}, 0xA0, true},
        {"SetPixelFormat", [] { return RK370XE_SetPixelFormat(0x102); }, {Out(0x63, 2)}, 0x63,
         false},
        {"ReadPixelFormat", [&] { return RK370XE_ReadPixelFormat(&value); }, {In(0x56, 1)}, 0x56,
         true},
        {"ReadPaperSensors", [&] { return RK370XE_ReadPaperSensors(&value); }, {In(0x51, 4)}, 0x51,
         true},
        {"SetEjectSpeedValue", [] { return RK370XE_SetEjectSpeedValue(0); }, {Out(0xBE, 167)},
         0xBE, false},
        {"Reset", [] { return RK370XE_Reset(); }, {Out(0x8D)}, 0x8D, false},
        {"WriteAdcSetOld0", [] { return RK370XE_WriteAdcSetOld0(1, 2, 3, 4); },
         {Out(0x60, 0x0102, 0x0304)}, 0x60, false},
        {"WriteAdcSetOld1", [] { return RK370XE_WriteAdcSetOld1(1, 2, 3, 4); },
         {Out(0x61, 0x0102, 0x0304)}, 0x61, false},
    };
    ExpectEachSendsAndFails(operations);
}

TEST_F(Rk370xeOperations, TheSettersKeepWhatTheDeviceTookInThisDriversState) {
    using namespace rk370xe;
    // The head move speed: one value, the kept second beside it.
    EXPECT_EQ(RK370XE_SetTPHMoveSpeed(7), TOLMARIX_OK);
    // 3 is the second speed already in the state; this setter replaces only the first.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x9B, 7, 3)));
    EXPECT_EQ(rk370().head_move_speed, (std::array<int32_t, 2>{7, 3}));
    FailRequest(0x9B, false);
    EXPECT_EQ(RK370XE_SetTPHMoveSpeed(9), TOLMARIX_DEVICE_ERROR);
    // The state changes only after the device took the request, so the refused 9 leaves the 7 in
    // place.
    EXPECT_EQ(rk370().head_move_speed[0], 7);

    EXPECT_EQ(RK370XE_SetScanWidth(1728), TOLMARIX_OK);
    EXPECT_EQ(rk370().scan_width, 1728);
    // Changed on the device alone: the getter must return 864 and also correct the kept 1728.
    scanner().state.scan_width = 864;
    uint32_t width = 0;
    EXPECT_EQ(RK370XE_GetScanWidth(&width), TOLMARIX_OK);
    EXPECT_EQ(width, 864u);
    EXPECT_EQ(rk370().scan_width, 864);

    // The pixel format is the device's code, as it comes, both ways.
    EXPECT_EQ(RK370XE_SetPixelFormat(8), TOLMARIX_OK);
    EXPECT_EQ(rk370().pixel_code, 8);
    // The same check for the pixel code: the device's 1 has to replace the kept 8.
    scanner().state.pixel_size = 1;
    uint32_t code = 0;
    EXPECT_EQ(RK370XE_ReadPixelFormat(&code), TOLMARIX_OK);
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(rk370().pixel_code, 1);

    EXPECT_EQ(RK370XE_SetMotorSpeed(8), TOLMARIX_OK);
    uint32_t speed = 0;
    EXPECT_EQ(RK370XE_GetMotorSpeed(&speed), TOLMARIX_OK);
    EXPECT_EQ(speed, 8u);
    EXPECT_EQ(scanner().motor_speed(), 8);
    // The other driver state keeps its default, so a speed set here cannot alter the RK350's
    // ejects.
    EXPECT_EQ(driver().written_motor_speed, rk350::kDefaultWrittenMotorSpeed);

    uint32_t dpi = 0;
    EXPECT_EQ(RK370XE_GetImageDPI(&dpi), TOLMARIX_OK);
    EXPECT_EQ(dpi, 300u);
    uint32_t hold = 5;
    // Any hold value other than 0 should read as on; 2 comes back as 1.
    g_useHold = 2;
    EXPECT_EQ(RK370XE_GetUseHold(&hold), TOLMARIX_OK);
    EXPECT_EQ(hold, 1u);

    RK370XE_LogOn();
    EXPECT_EQ(rk370().log, 1);
    // The two models have separate log switches.
    EXPECT_EQ(driver().log, 0);
    RK370XE_LogOff();
    EXPECT_EQ(rk370().log, 0);
}

// The eject speed value has no column of its own for mode 2 on this model: the base value,
// times 1.5 in mode 1.
TEST_F(Rk370xeOperations, TheEjectSpeedValueTakesTheBaseColumnInEveryMode) {
    using namespace rk370xe;
    // Fixes the base value: speed 6 gives 167.
    ASSERT_EQ(RK370XE_SetMotorSpeed(6), TOLMARIX_OK);
    bus.clear_transcript();
    for (const uint8_t mode : {0, 1, 2}) ASSERT_EQ(RK370XE_SetEjectSpeedValue(mode), TOLMARIX_OK);
    // Mode 1 is 167 * 1.5 = 250.5, cut to 250. Mode 2 repeats the base 167, where the RK350's
    // calibration eject sends 50.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xBE, 167), Out(0xBE, 250), Out(0xBE, 167)));
}

TEST_F(Rk370xeOperations, TheEjectByTheMotorDirectionEjectsOrRejects) {
    using namespace rk370xe;
    ASSERT_EQ(RK370XE_SetMotorSpeed(6), TOLMARIX_OK);
    scanner().insert_sheet();
    bus.clear_transcript();
    ASSERT_EQ(RK370XE_EjectByMotorDir(), TOLMARIX_OK);  // the open set direction 1
    // The mode 1 value goes out first, then the block is read for the direction. Direction 1 leads
    // to an ordinary eject, which sends its own base value 167 before the sheet request.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xBE, 250), In(0xF0, 20), Out(0xBE, 167), Out(0x72, 0, 0)));
    ASSERT_EQ(VQ_SetMotorDir(0), TOLMARIX_OK);
    bus.clear_transcript();
    ASSERT_EQ(RK370XE_EjectByMotorDir(), TOLMARIX_OK);
    // With direction 0 the sheet request carries 1, a reject.
    EXPECT_EQ(Seen().back(), Out(0x72, 1, 0));
    // Without the direction there is no way to choose between eject and reject, so a failed read
    // ends the call with an error.
    FailRequest(0xF0, true);
    EXPECT_EQ(RK370XE_EjectByMotorDir(), TOLMARIX_DEVICE_ERROR);
    VQ_ScannerOff();
    bus.clear_transcript();
    EXPECT_EQ(RK370XE_EjectByMotorDir(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(RK370XE_Reset(), TOLMARIX_SCANNER_OFF);
    // Both refusals come before any request, also before the speed value.
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(Rk370xeOperations, ScannerOnOffMotorStartAndClose) {
    using namespace rk370xe;
    EXPECT_EQ(RK370XE_MotorStart(), TOLMARIX_OK);
    EXPECT_EQ(g_motorRunning, 1);
    EXPECT_EQ(RK370XE_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(g_scannerOn, 0);
    // Switching off also clears the running flag, so the motor does not count as running at the
    // next switch-on.
    EXPECT_EQ(g_motorRunning, 0);
    EXPECT_EQ(RK370XE_MotorStart(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(RK370XE_SetScannerOn(), TOLMARIX_OK);
    EXPECT_EQ(g_scannerOn, 1);
    bus.clear_transcript();
    PlatformSleepMs(25);
    const uint32_t tick = PlatformTickMs();
    PlatformSleepMs(10);
    // The test clock moves by exactly the time slept, and each sleep is recorded in the transcript
    // as a pause, so waits can be checked like requests.
    EXPECT_EQ(PlatformTickMs(), tick + 10);
    EXPECT_THAT(Seen(), ElementsAre(Pause(25), Pause(10)));
    EXPECT_EQ(RK370XE_DeviceClose(), TOLMARIX_OK);
    // Closing clears the switched-on flag as well, without a separate ScannerOff.
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(RK370XE_CheckDevice(), TOLMARIX_DEVICE_ERROR);  // the link is closed
}

// ---- the scan operations of the family's table ----------------------------------------------

TEST_F(Rk370xeOperations, TheScansInnerStepsAndTheUseHold) {
    using namespace rk370xe;
    scanner().sheet = testing::PatternSheet(20);
    // Matches the 20 lines of the sheet, which fixes the size of both results below.
    ASSERT_EQ(VQ_SetLineNumber(20), TOLMARIX_OK);
    testing::TempDir dir;
    const std::string path = dir.file("scan.bmp");
    bus.clear_transcript();
    EXPECT_EQ(RK370XE_ScanToBmp(path.c_str(), 0, 0), TOLMARIX_OK);
    // 1078 bytes come before the pixels: 14 and 40 for the two headers and 256 * 4 for the
    // palette. A line of 2592 bytes is a multiple of 4 and needs no padding, so the pixels take
    // 51840 bytes and the file 52918.
    EXPECT_EQ(testing::ReadFile(path).size(), 1078u + 2592u * 20u);
    std::vector<uint8_t> data(2592 * 20);
    // The caller supplies the width and a buffer large enough for 20 lines; the height starts at 0
    // and the scan fills it in.
    ScanImage record{2592, 0, 0, data.data()};
    EXPECT_EQ(RK370XE_ScanToBuffer(&record, 0, 1), TOLMARIX_OK);
    EXPECT_EQ(record.height, 20);
    EXPECT_EQ(RequestsOf(0x85, true).back().value, 4);  // the bit-2 value
    EXPECT_EQ(RK370XE_SaveImageBmp(path.c_str(), &record), TOLMARIX_OK);
    EXPECT_EQ(RK370XE_SaveImageBmp("", &record), TOLMARIX_FILE_ERROR);
    // Stored as a flag: 9 becomes 1.
    EXPECT_EQ(RK370XE_SetUseHold(9), TOLMARIX_OK);
    EXPECT_EQ(g_useHold, 1);
    EXPECT_EQ(RK370XE_SetUseHold(0), TOLMARIX_OK);
    EXPECT_EQ(g_useHold, 0);
    FailRequest(0x85, true);
    EXPECT_EQ(RK370XE_ScanToBuffer(&record, 0, 0), TOLMARIX_DEVICE_ERROR);
}

// The raw 64 KiB read searches for the scanner first: gone, it reads nothing.
TEST_F(Rk370xeOperations, TheRawBlockReadComesAfterASearchForTheScanner) {
    // Filled with 0xEE, so bytes that the read left untouched would differ from the 0x42 it
    // delivers.
    std::vector<uint8_t> buffer(rk350::kRawBlockBytes, 0xEE);
    const std::span<uint8_t, rk350::kRawBlockBytes> block(buffer.data(), buffer.size());
    uint32_t first = 0, second = 0;
    scanner().state.buffer_info = {0x1234, 0x5678};
    const std::vector<uint8_t> bytes(rk350::kRawBlockBytes, 0x42);
    // Waits in the simulated device as the answer to the bulk read.
    bus.device(0).queue_in(bytes);
    EXPECT_EQ(rk370xe::RK370XE_ReadRawBlock(block, &first, &second), TOLMARIX_OK);
    EXPECT_EQ(first, 0x1234u);
    EXPECT_EQ(second, 0x5678u);
    EXPECT_EQ(buffer, bytes);
    EXPECT_EQ(bus.events(sim::Op::Read).back().length, rk350::kRawBlockBytes);

    scanner().on_in(0x59, [this](const sim::Request&, std::span<uint8_t> reply, uint32_t& moved) {
        bus.device(0).unplug();
        // Reports a full reply, so request 0x59 itself succeeds and the error can come only from
        // the search after it.
        moved = static_cast<uint32_t>(reply.size());
        return true;
    });
    // Data is waiting again, so the missing read cannot be put down to an empty queue.
    bus.device(0).queue_in(bytes);
    bus.clear_transcript();
    EXPECT_EQ(rk370xe::RK370XE_ReadRawBlock(block, &first, &second), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(bus.events(sim::Op::Read), IsEmpty());
    // The device is still unplugged, yet the answer changes to scanner off: that check comes
    // before the device is needed.
    g_scannerOn = 0;
    EXPECT_EQ(rk370xe::RK370XE_ReadRawBlock(block, &first, &second), TOLMARIX_SCANNER_OFF);
}

}  // namespace
}  // namespace tolmarix
