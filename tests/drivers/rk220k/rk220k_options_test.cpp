// The RK220K's options: USB check, scan colour, eject speed and direction, hold-eject time,
// serial number, use option and deskew option.
#include "drivers/rk220k/rk220k_fixture.h"
#include "drivers/rk220k/rk220k_settings.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Join;
using testing::Out;
using testing::Strings;

// Checks the smaller settings of an opened RK220K, each through its exported call or the driver
// function behind it. The tests follow a value from the call to the request and then to the
// driver's state and the simulated device, and make requests fail to show that a refused value is
// not remembered. Scanner-off cases clear the transcript after VQ_ScannerOff, so that its own
// requests do not count. Which error an off scanner gives differs from one setting to another, and
// some settings work without it.
class Rk220kOptions : public testing::Rk220kTest {};

// Firmware below 0xE50B answers 7 before the scanner-on test; with the check, the scanner must
// be on (6).
struct UsbCheckCase {
    const char* name;
    uint8_t minor;
    bool scanner_on;
    int result;
};

std::ostream& operator<<(std::ostream& os, const UsbCheckCase& c) { return os << c.name; }

class Rk220kUsbCheck : public testing::Rk220kTest,
                       public ::testing::WithParamInterface<UsbCheckCase> {};

TEST_P(Rk220kUsbCheck, CheckAndItsOptionNeedTheFirmwareAndTheScannerOn) {
    const UsbCheckCase& c = GetParam();
    auto& fw = OpenRk220k(0xE5, c.minor);
    if (!c.scanner_on) {
        ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
        bus.clear_transcript();
    }
    // Both calls pass through the same two tests, firmware first and scanner second, so one
    // expected result serves for both.
    EXPECT_EQ(VQ_SetUsbCheck(), c.result);
    EXPECT_EQ(VQ_SetUsbCheckOption(1, 2), c.result);
    if (c.result == TOLMARIX_OK) {
        EXPECT_THAT(Seen(), ElementsAre(Out(0x31, 0x7C35, 0x1E92), Out(0x30, 1, 2)));
        EXPECT_EQ(fw.colour.usb_check_passed, true);
        EXPECT_THAT(state().usb_check_option, ElementsAre(1, 2));
    } else {
        EXPECT_THAT(Seen(), ElementsAre());
        // 0 and 5 is the pair from before the call; a refusal must not store 1 and 2.
        EXPECT_THAT(state().usb_check_option, ElementsAre(0, 5));
    }
}

// The row E50A_off fails both conditions and answers "not supported", which fixes the order of the
// tests.
INSTANTIATE_TEST_SUITE_P(
    Firmware, Rk220kUsbCheck,
    ::testing::Values(UsbCheckCase{"E50A_on", 0x0A, true, TOLMARIX_NOT_SUPPORTED},
                      UsbCheckCase{"E50A_off", 0x0A, false, TOLMARIX_NOT_SUPPORTED},
                      UsbCheckCase{"E50B_off", 0x0B, false, TOLMARIX_SCANNER_OFF},
                      UsbCheckCase{"E50B_on", 0x0B, true, TOLMARIX_OK},
                      UsbCheckCase{"E5FF_on", 0xFF, true, TOLMARIX_OK}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk220kOptions, RefusedUsbCheckRequestsAnswer4AndKeepTheOption) {
    OpenRk220k();
    // The option request and the check request are failed separately, one time each, so both calls
    // reach the device and are refused there.
    FailNth(0x30, false, 1);
    FailNth(0x31, false, 1);
    EXPECT_EQ(VQ_SetUsbCheckOption(1, 2), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_SetUsbCheck(), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(state().usb_check_option, ElementsAre(0, 5));
}

// The first call, with the scanner on, is counted by the device. The second is refused before a
// request is sent, and its answer is 6.
TEST_F(Rk220kOptions, EndOfTheUsbCheckNeedsTheScannerOn) {
    auto& fw = OpenRk220k();
    EXPECT_EQ(rk220k::RK220K_EndUsbCheck(), TOLMARIX_OK);
    EXPECT_EQ(fw.colour.usb_check_ends, 1);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(rk220k::RK220K_EndUsbCheck(), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), ElementsAre());
}

// The scan colour and the hold-eject time answer 4, not 6, while the scanner is off.
TEST_F(Rk220kOptions, ScanColourAndHoldEjectTimeAnswer4WhileTheScannerIsOff) {
    OpenRk220k();
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    // 9 is a marker: it must still be there after the failed call, since a caller's variable is
    // written on success alone.
    uint32_t mode = 9;
    EXPECT_EQ(VQ_GetScanColor(&mode), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_SetScanColor(1), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_SetHoldEjectSleepTime(100), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAre());
    EXPECT_EQ(mode, 9u);
}

TEST_F(Rk220kOptions, ScanColourGoesToTheDeviceAndIsReadBack) {
    auto& fw = OpenRk220k();
    EXPECT_EQ(VQ_SetScanColor(5), TOLMARIX_OK);
    EXPECT_EQ(state().scan_color, 5);
    // Changed in the device without the driver's knowledge. The driver remembers 5, so reading 2
    // proves that the call asks the device, and the remembered mode follows.
    fw.colour.scan_color = 2;
    // All bits are set beforehand so that a store of one byte would show as 0xFFFFFF02 instead of
    // 2.
    uint32_t mode = 0xFFFFFFFF;
    EXPECT_EQ(VQ_GetScanColor(&mode), TOLMARIX_OK);
    EXPECT_EQ(mode, 2u);  // the device's byte in the caller's whole word
    EXPECT_EQ(state().scan_color, 2);
    // Only the low byte travels; the device decides what it makes of a mode.
    EXPECT_EQ(VQ_SetScanColor(0x107), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xCA, 5), In(0xCA, 1), Out(0xCA, 7)));
    EXPECT_EQ(fw.colour.scan_color, 7);
}

TEST_F(Rk220kOptions, RefusedScanColourRequestsKeepTheMode) {
    OpenRk220k();
    // Set directly, without a request, so the failures armed next hit the first write and the
    // first read of 0xCA.
    state().scan_color = 3;
    FailNth(0xCA, false, 1);
    FailNth(0xCA, true, 1);
    uint32_t mode = 9;
    EXPECT_EQ(VQ_SetScanColor(1), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_GetScanColor(&mode), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(state().scan_color, 3);
    EXPECT_EQ(mode, 9u);
}

TEST_F(Rk220kOptions, HoldEjectTimeGoesToTheDevice) {
    auto& fw = OpenRk220k();
    EXPECT_EQ(VQ_SetHoldEjectSleepTime(1500), TOLMARIX_OK);
    EXPECT_EQ(fw.colour.hold_eject_sleep_time, 1500);
    FailNth(0xFB, false, 1);
    EXPECT_EQ(VQ_SetHoldEjectSleepTime(10), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220kOptions, ScanEjectSpeedAndDirectionNeedNoScanner) {
    OpenRk220k();
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_SetScanEjectSpeedandDir(10, 1, 1), TOLMARIX_OK);
    // The speed is the first word; the two flags share the second, and with both set it is 3.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xF5, 10, 3)));
    EXPECT_THAT(state().scan_eject, ElementsAre(10, 1, 1));

    // The refused call must leave the earlier 10, 1, 1 in the state, because the values are stored
    // after the device accepts them.
    FailNth(0xF5, false, 1);
    EXPECT_EQ(VQ_SetScanEjectSpeedandDir(4, 0, 1), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(state().scan_eject, ElementsAre(10, 1, 1));
}

TEST_F(Rk220kOptions, SerialNumberTravelsAsTheDevicesTwentyFourBytes) {
    auto& fw = OpenRk220k();
    for (int i = 0; i < 24; ++i) fw.state.serial[i] = static_cast<uint8_t>('A' + i);
    // One byte longer than the serial number and filled with 0xEE, so a 25th byte written by the
    // driver would be noticed.
    uint8_t serial[25];
    std::fill(std::begin(serial), std::end(serial), 0xEE);
    EXPECT_EQ(VQ_GetSerial(serial), TOLMARIX_OK);
    EXPECT_TRUE(std::equal(fw.state.serial.begin(), fw.state.serial.end(), serial));
    EXPECT_EQ(serial[24], 0xEE);  // no terminator added

    uint8_t written[24];
    for (int i = 0; i < 24; ++i) written[i] = static_cast<uint8_t>(i);
    bus.clear_transcript();
    EXPECT_EQ(VQ_SetSerial(written), TOLMARIX_OK);
    // Six requests carry four bytes each. Within a word the earlier byte is the low one: bytes 0
    // and 1 make 0x0100, bytes 2 and 3 make 0x0302.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB7, 0x0100, 0x0302), Out(0xB8, 0x0504, 0x0706),
                                    Out(0xB9, 0x0908, 0x0B0A), Out(0xBA, 0x0D0C, 0x0F0E),
                                    Out(0xBB, 0x1110, 0x1312), Out(0xBC, 0x1514, 0x1716)));
    EXPECT_TRUE(std::equal(std::begin(written), std::end(written), fw.state.serial.begin()));
}

TEST_F(Rk220kOptions, SerialWriteStopsAtTheFirstRefusedPiece) {
    OpenRk220k();
    uint8_t serial[24] = {};
    FailNth(0xB9, false, 1);
    EXPECT_EQ(VQ_SetSerial(serial), TOLMARIX_DEVICE_ERROR);
    // The refused third piece is the last one sent; 0xBA to 0xBC do not follow. The serial number
    // is all zeros, so the words expected in each request are zero too.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB7), Out(0xB8), Out(0xB9)));

    FailNth(0x45, true, 1);
    EXPECT_EQ(VQ_GetSerial(serial), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220kOptions, UseOptionAppliesTheResolutionAgain) {
    auto& fw = OpenRk220k();
    // The open leaves 200 here. With 100 set directly, the 0xB6 request and the closing 0xB5 pair
    // of 256 and 544 show that the current resolution is applied again, where the open sent 736
    // and 960.
    g_imageDpi = 100;
    EXPECT_EQ(rk220k::RK220K_SetUseOption(3, 4), TOLMARIX_OK);
    const auto seen = Seen();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], Out(0xC5, 3, 4));
    EXPECT_EQ(seen[1], Out(0xB6, 100));
    EXPECT_EQ(seen.back(), Out(0xB5, 256, 544));
    EXPECT_THAT(state().use_option, ElementsAre(3, 4));
    EXPECT_THAT(fw.state.use_option, ElementsAre(3, 4));

    bus.clear_transcript();
    FailNth(0xC5, false, 1);
    EXPECT_EQ(rk220k::RK220K_SetUseOption(5, 6), TOLMARIX_DEVICE_ERROR);
    // After a refusal the resolution is not applied again, and the earlier pair 3, 4 stays in the
    // state.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC5, 5, 6)));
    EXPECT_THAT(state().use_option, ElementsAre(3, 4));
}

// The option lives in the driver's state alone, so it can be set while the scanner is off and
// sends no request.
TEST_F(Rk220kOptions, DeskewOptionIsKeptWithoutTheDevice) {
    OpenRk220k();
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_DeskewOption(1), TOLMARIX_OK);
    EXPECT_EQ(state().deskew_option, 1u);
    EXPECT_THAT(Seen(), ElementsAre());
}

}  // namespace
}  // namespace tolmarix
