// The simulated RK220G: which versions get it, and its front sensor's column response.
#include "sim/rk220/rk220g_scanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/command_set1.h"
#include "device/usb_link.h"
#include "sim/firmware/firmware_by_version.h"
#include "support/sim_fixture.h"

namespace tolmarix {
namespace {

TEST(Rk220gScannerByVersion, ServesVersionByte0xE3FromSubVersion0x17) {
    // Both bytes decide: 0x17 is the first minor byte served under 0xE3, while the same minor byte
    // under 0xE2 or 0xE4 gets other firmware.
    const struct {
        uint8_t major, minor;
        bool rk220g;
    } cases[] = {{0xE3, 0x16, false}, {0xE3, 0x17, true}, {0xE3, 0xFF, true}, {0xE2, 0x17, false},
                 {0xE4, 0x17, false}};
    for (const auto& c : cases) {
        const auto firmware = sim::FirmwareForVersion(c.major, c.minor);
        EXPECT_EQ(dynamic_cast<sim::Rk220gScanner*>(firmware.get()) != nullptr, c.rk220g)
            << std::hex << int(c.major) << "/" << int(c.minor);
        EXPECT_EQ(firmware->state.firmware_minor, c.minor);
    }
}

class Rk220gScannerTest : public testing::SimTest {};

TEST_F(Rk220gScannerTest, TheFrontSensorAddsItsColumnResponseAndTheBackReadsTheSheet) {
    auto scanner = std::make_shared<sim::Rk220gScanner>(0x18);
    auto sheet = std::make_shared<sim::Sheet>(
        sim::Sheet{sim::SheetFace(1728, 32, 100), sim::SheetFace(1728, 32, 100)});
    scanner->sheet = sheet;
    // One signed value for each of the 1728 columns, added to what the front sensor reads. Zero
    // leaves a column alone, so only columns 3 and 4 differ from the sheet.
    scanner->column_response.assign(1728, 0);
    scanner->column_response[3] = -7;
    scanner->column_response[4] = 200;
    bus.add_device().set_model(scanner);
    ASSERT_EQ(Usb_Open(), 1);
    ASSERT_EQ(Cmd1_WriteLineNumber(32), 1);
    ASSERT_EQ(Cmd1_StartScan(0, 1, 0, 0), 1);
    // Room for 2 leading bytes and 32 rows of each side, matching the line number requested above.
    std::vector<uint8_t> block(2 + 2 * 32 * 1728);
    ASSERT_EQ(Usb_BulkRead(block.data(), static_cast<uint32_t>(block.size())), 1);
    // The sheet is 100 throughout: column 3 gives 100 - 7 = 93, and column 4 would be 300 and is
    // clipped to 255.
    EXPECT_EQ(block[2 + 3], 93);
    EXPECT_EQ(block[2 + 4], 255);
    EXPECT_EQ(block[2 + 5], 100);
    // The same column on the back, which starts after the front's 32 rows, shows the sheet's 100
    // without the -7.
    EXPECT_EQ(block[2 + 32 * 1728 + 3], 100);
    EXPECT_EQ(scanner->sheet, sheet);  // the sheet itself is left as it was
}

}  // namespace
}  // namespace tolmarix
