// The RK220 driver's state at load, its firmware classes, its single-request operations, its
// version text, pauses, BMP writing and log, and its own scanner off and close.
#include <cstdio>
#include <filesystem>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_fixture.h"
#include "drivers/rk220/rk220_open.h"
#include "drivers/rk220/rk220_single_requests.h"
#include "drivers/rk220/rk220_support.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
using rk220::FirmwareClass;

class Rk220State : public testing::Rk220Test {};

TEST(Rk220StateAtLoad, HoldsTheDefaults) {
    const rk220::Rk220State& s = rk220::g_rk220;
    EXPECT_EQ(s.fw_version, 0);
    EXPECT_EQ(s.fw_subversion, 0);
    EXPECT_EQ(s.version_word, 0);
    EXPECT_EQ(s.line_number, 9999);
    EXPECT_EQ(s.scan_width, 1728);
    EXPECT_EQ(s.adc.Scan_motor_speed, 3400);
    // Comparing the whole block also checks the fields not named here: apart from the motor speed,
    // each must hold the default of its type.
    EXPECT_EQ(s.adc, (AdcParamBlock{.Scan_motor_speed = 3400}));
    EXPECT_EQ(s.known, rk220::AdcCacheKnown{});
    EXPECT_EQ(s.tph_height, 260);
    EXPECT_EQ(s.tph_width, 192);
    EXPECT_EQ(s.tph_move_speed, (std::array<int32_t, 2>{3, 2}));
    EXPECT_EQ(s.dpi_pair, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(s.pixel_format, 0);
    EXPECT_EQ(s.log_mode, 0);
    // The two names are one object, so a write through either is seen by the other. Code that sets
    // the version byte by its own name thereby changes the driver's state.
    EXPECT_EQ(&rk220::g_rk220_fw_version, &s.fw_version);
}

TEST(Rk220StateAtLoad, VersionTextNeedsNoDevice) {
    EXPECT_STREQ(rk220::kOperations.version, "Tolmarix_RK220.B.7");
}

TEST(Rk220FirmwareClasses, FollowTheVersionByteAndWord) {
    struct Case {
        uint8_t byte;
        uint16_t word;
        FirmwareClass expected;
    };
    // The byte is looked at first: 0x89 stays early although 0x8901 is odd, and 0x8A stays early
    // with a word of 0. For 0x8B, 0xE2 and 0xE3 the parity of the word decides, so 0x8B00 is even
    // and 0x8B01 is odd.
    const Case cases[] = {
        {0x88, 0x8800, FirmwareClass::Early},    {0x89, 0x8901, FirmwareClass::Early},
        {0x8A, 0x0000, FirmwareClass::Early},    {0x8C, 0x8C00, FirmwareClass::Early},
        {0x8B, 0x8B00, FirmwareClass::EvenWord}, {0x8B, 0x8B01, FirmwareClass::OddWord},
        {0xE2, 0xE210, FirmwareClass::EvenWord}, {0xE3, 0xE311, FirmwareClass::OddWord},
        {0xE3, 0xE316, FirmwareClass::EvenWord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.word);
        rk220::Rk220State s;
        s.fw_version = c.byte;
        s.version_word = c.word;
        EXPECT_EQ(rk220::FirmwareClassOf(s), c.expected);
    }
}

// The open of another model writes its byte into the variable this driver shares. The version word
// stays 0, so a byte here does not by itself mean that an RK220 was opened.
TEST_F(Rk220State, OpeningAnotherModelLeavesItsByteHere) {
    AddScanner(0xD3);
    VQ_DeviceOpen();
    EXPECT_EQ(rk220::g_rk220_fw_version, 0xD3);
    EXPECT_EQ(driver().version_word, 0);
}

TEST_F(Rk220State, SubVersionIsReadOnlyFromFirmwareThatHasOne) {
    OpenRk220(0x8B, 0);
    // A marker value, which shows that the refused call leaves the caller's byte alone. Firmware
    // 0x8B is turned down before any request is made.
    uint8_t sub = 0x55;
    EXPECT_EQ(rk220::RK220_ReadFirmwareSubVersion(&sub), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(sub, 0x55);
    EXPECT_THAT(Seen(), IsEmpty());

    OpenRk220(0xE3, 0x16);
    EXPECT_EQ(rk220::RK220_ReadFirmwareSubVersion(&sub), TOLMARIX_OK);
    EXPECT_EQ(sub, 0x16);
    FailNth(0x50, true, 1);
    EXPECT_EQ(rk220::RK220_ReadFirmwareSubVersion(&sub), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220State, OneByteReadsAnswerByTheirRequest) {
    auto& fw = OpenRk220(0xE2, 0x10);
    fw.state.usb_speed = 3;
    uint8_t byte = 0, speed = 0;
    EXPECT_EQ(rk220::RK220_ReadVersionByte(&byte), TOLMARIX_OK);
    EXPECT_EQ(rk220::RK220_ReadUsbSpeed(&speed), TOLMARIX_OK);
    EXPECT_EQ(byte, 0xE2);
    EXPECT_EQ(speed, 3);
    // The version is asked for as one byte here, while identification reads four bytes with the
    // same request number.
    EXPECT_THAT(Seen(), ElementsAre(In(0x53, 1), In(0x54, 1)));
    FailNth(0x54, true, 1);
    speed = 9;
    EXPECT_EQ(rk220::RK220_ReadUsbSpeed(&speed), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(speed, 9);
}

TEST_F(Rk220State, DeviceCheckClearsThePendingSelectScanEvenWhenItFails) {
    OpenRk220();
    // Set by hand, so that the clearing can be seen. The flag must drop whether or not the device
    // answers the check, so each outcome is tried with the flag raised again.
    driver().select_pending = 1;
    FailNth(0xC3, false, 1);
    EXPECT_EQ(rk220::RK220_CheckDevice(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().select_pending, 0);
    driver().select_pending = 1;
    EXPECT_EQ(rk220::RK220_CheckDevice(), TOLMARIX_OK);
    EXPECT_EQ(driver().select_pending, 0);
}

TEST_F(Rk220State, ModelAndDefaultSettingRequests) {
    auto& fw = OpenRk220();
    // The model travels as its low 16 bits, so 0x10002 reaches the device as 2.
    EXPECT_EQ(rk220::RK220_KM_SetModel(0x10002), TOLMARIX_OK);
    EXPECT_EQ(rk220::RK220_KM_DefaultSetting(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x74, 2), Out(0x70)));
    EXPECT_EQ(fw.state.model, 2);
    FailNth(0x70, false, 1);
    EXPECT_EQ(rk220::RK220_KM_DefaultSetting(), TOLMARIX_DEVICE_ERROR);
}

// Byte 0x88 is refused with nothing sent, and the next byte, 0x89, is already accepted.
TEST_F(Rk220State, FactorySettingIsNotForTheFirstFirmware) {
    OpenRk220(0x88, 0);
    EXPECT_EQ(rk220::RK220_KM_FactorySetting(), TOLMARIX_NOT_SUPPORTED);
    EXPECT_THAT(Seen(), IsEmpty());

    auto& fw = OpenRk220(0x89, 0);
    // Gives the factory block an LED value of its own, so that finding 0x33 among the stored
    // settings proves that it was copied from there and then saved.
    fw.state.factory.adc[sim::rk220_block::kLed] = 0x33;
    FailNth(0x75, false, 1);  // its answer is not looked at
    EXPECT_EQ(rk220::RK220_KM_FactorySetting(), TOLMARIX_OK);
    // The first call saved without a restore, as its 0x75 failed. This second one restores and
    // saves, and it is what brings 0x33 into the stored settings. The save is the one answer the
    // function passes on.
    EXPECT_EQ(rk220::RK220_KM_FactorySetting(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x75), Out(0x71), Out(0x75), Out(0x71)));
    EXPECT_EQ(fw.state.stored.adc[sim::rk220_block::kLed], 0x33);
    FailNth(0x71, false, 1);
    EXPECT_EQ(rk220::RK220_KM_FactorySetting(), TOLMARIX_DEVICE_ERROR);
}

// The pause moves the bus clock by exactly 250 ms and is recorded among the requests, which is how
// the open tests can check where a pause falls.
TEST_F(Rk220State, PausesGoThroughThePlatformClock) {
    const uint32_t before = bus.now_ms();
    PlatformSleepMs(250);
    EXPECT_EQ(bus.now_ms(), before + 250);
    EXPECT_THAT(Seen(), ElementsAre(testing::Pause(250)));
}

TEST_F(Rk220State, ScannerOffStopsTheMotorOnlyWhileTheScannerIsOn) {
    OpenRk220();
    // With the scanner off the call succeeds and sends nothing. Later the same call sends 0x82 and
    // clears both flags. Switching on is absent from the transcript, so it changes the flag
    // without a request.
    EXPECT_EQ(rk220::RK220_ScannerOff(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_EQ(rk220::RK220_SetScannerOn(), TOLMARIX_OK);
    EXPECT_EQ(g_scannerOn, 1);
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    EXPECT_EQ(rk220::RK220_ScannerOff(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x81), Out(0x82)));
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(g_motorRunning, 0);
}

TEST_F(Rk220State, OwnCloseSwitchesOffAndClosesTheLink) {
    OpenRk220();
    ScannerOn();
    EXPECT_EQ(rk220::RK220_DeviceClose(), TOLMARIX_OK);
    // The close sends the stop request although the motor was never started, because the scanner
    // was on. The link's own flag and the count of open handles on the bus are both checked.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x82)));
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_EQ(bus.open_handles(), 0);
}

TEST_F(Rk220State, SavesImagesWithTheSharedWriter) {
    OpenRk220();
    testing::TempDir dir;
    // Sixteen pixels by four rows at eight bits take 64 bytes, one for each pixel.
    std::vector<uint8_t> pixels(16 * 4, 0x80);
    ScanImage image{16, 4, 8, pixels.data()};
    const std::string path = dir.file("page.bmp");
    EXPECT_EQ(rk220::RK220_SaveImageBmp(path.c_str(), &image, 1), TOLMARIX_OK);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(rk220::RK220_SaveImageBmp("", &image, 1), TOLMARIX_FILE_ERROR);
    // Has valid dimensions but no pixels, so the error must come from the null pointer and not
    // from the size.
    ScanImage empty{16, 4, 8, nullptr};
    EXPECT_EQ(rk220::RK220_SaveImageBmp(path.c_str(), &empty, 1), TOLMARIX_NO_IMAGE_DATA);
}

// The path is set from the start, so the missing file shows that the mode decides and not the lack
// of a path. Mode 0 writes nowhere and mode 2 writes to the console alone.
TEST(Rk220Log, WritesNothingUnlessItsModeIsSet) {
    testing::TempDir dir;
    rk220::Rk220State s;
    const std::string path = dir.file("log.txt");
    s.log_path = path;
    ::testing::internal::CaptureStdout();
    rk220::RK220_WriteLog("quiet\n", 6, s);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(std::filesystem::exists(path));

    s.log_mode = 2;
    ::testing::internal::CaptureStdout();
    // The capture is started anew for this call because fetching the captured text ends the one
    // before. The length counts the newline: 14 characters and one more make 15.
    rk220::RK220_WriteLog("to the console\n", 15, s);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to the console\n");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Turns the bytes of the file into a string, so that the log tests can search it.
std::string FileText(const std::string& path) {
    const auto bytes = testing::ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

TEST(Rk220Log, AppendsToItsFileAndStartsAfreshPastTheLimit) {
    testing::TempDir dir;
    rk220::Rk220State s;
    const std::string path = dir.file("log.txt");
    s.log_path = path;
    s.log_mode = 1;
    rk220::RK220_WriteLog("first\n", 6, s);
    rk220::RK220_WriteLog("second\n", 7, s);
    // The text is searched and not compared as a whole, so the test holds even if the log puts
    // something of its own around the messages.
    const std::string text = FileText(path);
    EXPECT_NE(text.find("first\n"), std::string::npos);
    EXPECT_GT(text.find("second\n"), text.find("first\n"));

    // Grows the file to one byte past the limit without having to log that much. The next write
    // must find it too large and start again.
    std::filesystem::resize_file(path, rk220::kLogFileLimit + 1);
    rk220::RK220_WriteLog("third\n", 6, s);
    const std::string fresh = FileText(path);
    // Less than 64 bytes means that the old content was dropped before the new message was
    // written, and not merely added to.
    EXPECT_LT(fresh.size(), 64u);
    EXPECT_NE(fresh.find("third\n"), std::string::npos);
}

}  // namespace
}  // namespace tolmarix
