// The RK350's requests that no export reaches: the version and USB speed reads, the scan width,
// the pixel format without the scanner-on test, and flash pages through buffer 0.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_memory.h"
#include "drivers/rk350/rk350_device_memory.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_settings.h"
#include "drivers/rk350/rk350_variant.h"
#include "drivers/rk350/rk350_version_probe.h"
#include "tests/drivers/rk220_print_head/print_head_fixture.h"
#include "tests/drivers/rk350/rk350_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
using Bytes = std::vector<uint8_t>;

// Adds nothing to the shared fixture. It gives these tests a suite name and is the base of
// ByteReads, so plain and parameterised tests start from the same simulated device.
class Rk350Requests : public testing::Rk350Test {};

// One read that hands back a single byte. The length is what the request asks of the device and
// can be more than the caller gets: VersionBlock asks for 4 bytes and yields one.
struct ByteReadCase {
    const char* name;
    int (*read)(uint8_t*);
    uint8_t code;
    uint16_t length;
    uint8_t expected;  // what the simulated RK350 of word 0xF113 answers
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes,
// which hold pointers.
void PrintTo(const ByteReadCase& c, std::ostream* os) { *os << c.name; }

class ByteReads : public Rk350Requests, public ::testing::WithParamInterface<ByteReadCase> {};

TEST_P(ByteReads, GiveTheDevicesByteAndLeaveTheCallersOnFailure) {
    const ByteReadCase& c = GetParam();
    OpenRk350(0xF113);
    // Set after the open, so the UsbSpeed case must fetch the value from the device at the time of
    // the call.
    scanner().state.usb_speed = 0x20;
    // 0xEE is none of the expected answers, so it shows that the good read stored its byte and
    // that the failed one below stored nothing.
    uint8_t byte = 0xEE;
    ASSERT_EQ(c.read(&byte), TOLMARIX_OK);
    EXPECT_EQ(byte, c.expected);
    EXPECT_THAT(Sent(), ElementsAre(In(c.code, c.length)));
    byte = 0xEE;
    // The second argument of FailNth gives the direction: true fails a read from the device, false
    // a request sent to it.
    FailNth(c.code, true);
    EXPECT_EQ(c.read(&byte), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(byte, 0xEE);
}

// Two answers are the halves of the word 0xF113: the sub version is the low byte 0x13, the version
// block gives the high byte 0xF1.
INSTANTIATE_TEST_SUITE_P(
    Rk350Requests, ByteReads,
    ::testing::Values(ByteReadCase{"SubVersion", rk350::RK350_ReadFirmwareSubVersion, 0x50, 1, 0x13},
                      ByteReadCase{"VersionBlock", rk350::RK350_ReadVersionBlock, 0x53, 4, 0xF1},
                      ByteReadCase{"UsbSpeed", rk350::RK350_ReadUsbSpeed, 0x54, 1, 0x20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk350Requests, TheScanWidthIsKeptOnlyWhenTheDeviceTookOrGaveIt) {
    OpenRk350();
    ASSERT_EQ(rk350::RK350_SetScanWidth(1728, driver()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x73, 1728)));
    EXPECT_EQ(driver().scan_width, 1728);
    uint32_t width = 0;
    // The device now differs from the 1728 the driver kept, so 864 can come only from a new read,
    // which must also refresh the kept width.
    scanner().state.scan_width = 864;
    ASSERT_EQ(rk350::RK350_GetScanWidth(&width, driver()), TOLMARIX_OK);
    EXPECT_EQ(width, 864u);
    EXPECT_EQ(driver().scan_width, 864);

    // Setting and reading use different request codes, 0x73 and 0xA0, so each failure is armed on
    // its own. After both, the width kept must still be the 864 of the last success.
    FailNth(0x73, false);
    EXPECT_EQ(rk350::RK350_SetScanWidth(2592, driver()), TOLMARIX_DEVICE_ERROR);
    FailNth(0xA0, true);
    width = 7;
    EXPECT_EQ(rk350::RK350_GetScanWidth(&width, driver()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(driver().scan_width, 864);
}

// The entries refuse while the scanner is off; the steps behind them do not look.
TEST_F(Rk350Requests, ThePixelFormatStepsWorkWithTheScannerOff) {
    OpenRk350();
    // A depth of 4 bits goes out as code 1.
    ASSERT_EQ(rk350::RK350_SetPixelFormat(4, rk350::kRk350Variant, driver()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x63, 1)));
    EXPECT_EQ(driver().pixel_code, 1);
    uint32_t bits = 0;
    // Code 2 stands for 1 bit. It differs from the code 1 just sent, so the read has to replace
    // the kept code as well as fill the caller's value.
    scanner().state.pixel_size = 2;
    ASSERT_EQ(rk350::RK350_ReadPixelFormat(&bits, rk350::kRk350Variant, driver()), TOLMARIX_OK);
    EXPECT_EQ(bits, 1u);
    EXPECT_EQ(driver().pixel_code, 2);
    // A depth of 8 would be code 0, so the kept 2 shows that the refused request did not move the
    // field.
    FailNth(0x63, false);
    EXPECT_EQ(rk350::RK350_SetPixelFormat(8, rk350::kRk350Variant, driver()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().pixel_code, 2);
}

// The announced length goes out, not a whole page: the device takes no more than it was told.
TEST_F(Rk350Requests, AFlashWriteSendsTheLengthItAnnounced) {
    OpenRk350();
    // A full 65536-byte page of which 100 bytes are announced; the surplus makes an oversized
    // transfer visible.
    Bytes page(65536, 0x5A);
    ASSERT_EQ(rk350::RK350_WriteMemoryPage(page, 0x60000, 100), TOLMARIX_OK);
    // The address goes first, low word before high word: 0x60000 is sent as 0x0000 and 0x0006. The
    // length follows with 0x92, the data with 0x97.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x91, 0x0000, 0x0006), Out(0x92, 100, 0x0000),
                                    Out(0x97, 100, 0x0000)));
    EXPECT_EQ(testing::WrittenBytes(bus), Bytes(100, 0x5A));
    EXPECT_EQ(scanner().state.memory.flash[0x60000 + 99], 0x5A);

    bus.clear_transcript();
    // One byte short of the announced 100. The size is checked before the first request, so even
    // the address is not sent.
    Bytes short_data(99);
    EXPECT_EQ(rk350::RK350_WriteMemoryPage(short_data, 0x60000, 100), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
    // When the announcement fails, the data must not follow it.
    FailNth(0x92, false);
    EXPECT_EQ(rk350::RK350_WriteMemoryPage(page, 0x60000, 100), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(RequestsOf(0x97, false), IsEmpty());
}

TEST_F(Rk350Requests, AFlashReadLoadsBuffer0AndReadsTheLength) {
    auto& s = OpenRk350();
    auto& flash = s.state.memory.flash;
    // The pattern wraps at 256, so the last byte, index 299, holds 299 - 256 = 43.
    for (size_t i = 0; i < 300; ++i) flash[0x60000 + i] = static_cast<uint8_t>(i);
    Bytes buffer(300);
    ASSERT_EQ(rk350::RK350_ReadMemory(buffer, 0x60000, 300), TOLMARIX_OK);
    // Same order as the write: address, then 0xB4 with the length, then 0x9A to collect the bytes.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x91, 0x0000, 0x0006), Out(0xB4, 300, 0x0000),
                                    Out(0x9A, 300, 0x0000)));
    EXPECT_EQ(buffer[299], static_cast<uint8_t>(299));

    bus.clear_transcript();
    // One byte too small for 300, refused before anything is sent.
    Bytes small(299);
    EXPECT_EQ(rk350::RK350_ReadMemory(small, 0x60000, 300), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
    // If the load with 0xB4 fails, 0x9A must not be sent, since the buffer would not hold the
    // flash bytes asked for.
    FailNth(0xB4, false);
    EXPECT_EQ(rk350::RK350_ReadMemory(buffer, 0x60000, 300), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(RequestsOf(0x9A, false), IsEmpty());
}

}  // namespace
}  // namespace tolmarix
