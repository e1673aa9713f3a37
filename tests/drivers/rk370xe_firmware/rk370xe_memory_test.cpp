// The RK370XE's single page write and memory read, which no firmware update uses (the update is
// tested with every model's in tests/drivers/firmware_update).
#include <vector>

#include "drivers/rk370xe/rk370xe_firmware_update.h"
#include "support/firmware_files.h"
#include "support/test_bytes.h"
#include "tests/drivers/rk370xe/rk370xe_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Out;
using Bytes = std::vector<uint8_t>;

// Calls the page write and the memory read directly, on an open link with the scanner left off.
// Both begin by sending the address with 0x91; the write then sends its data between 0x92 and
// 0x97, while the read requests it with 0xB4 and 0x9A and looks for the scanner again before the
// bulk transfer. Results are checked against the simulated flash, and failures are made by request
// code or by unplugging.
class Rk370xeMemory : public testing::Rk370xeTest {
protected:
    void SetUp() override { OpenRk350(kWord); }
    Bytes Flash(uint32_t at, uint32_t n) { return testing::FlashBytes(memory(), at, n); }
    sim::DeviceMemory& memory() { return scanner().state.memory; }
    // The device leaves the bus as soon as it takes this request.
    void UnplugAfter(uint8_t code) {
        scanner().on_out(code, [this](const sim::Request&) {
            bus.device(0).unplug();
            return true;
        });
    }
};

TEST_F(Rk370xeMemory, AMemoryPageGoesOutWholeWhateverTheLength) {
    const Bytes page = testing::RandomBytes(rk350::kMemoryPageBytes, 8);
    const std::span<const uint8_t, rk350::kMemoryPageBytes> view(page.data(), page.size());
    EXPECT_EQ(rk370xe::RK370XE_WriteMemoryPage(view, 0x60000, 0x10000), TOLMARIX_OK);
    // 0x91 takes the address as low and high word, so 0x60000 is (0, 6); the length 0x10000
    // becomes (0, 1) in the other two.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 6), Out(0x92, 0, 1), Out(0x97, 0, 1)));
    EXPECT_EQ(Flash(0x60000, rk350::kMemoryPageBytes), page);
    // An error at any of the three steps must reach the caller, including one at the closing 0x97
    // when the page has already gone out.
    for (const uint8_t code : {0x91, 0x92, 0x97}) {
        SCOPED_TRACE(code);
        FailRequest(code, false);
        EXPECT_EQ(rk370xe::RK370XE_WriteMemoryPage(view, 0x60000, 0x10000),
                  TOLMARIX_DEVICE_ERROR);
    }
}

TEST_F(Rk370xeMemory, AMemoryReadComesAfterASearchForTheScanner) {
    const Bytes area = testing::RandomBytes(1000, 9);
    // Placed in the simulated flash directly, so the read does not depend on the page write.
    std::copy(area.begin(), area.end(), memory().flash.begin() + 0x60000);
    Bytes data(1000, 0);
    EXPECT_EQ(rk370xe::RK370XE_ReadMemory(data, 0x60000, 1000), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 6), Out(0xB4, 1000, 0), Out(0x9A, 1000, 0)));
    EXPECT_EQ(data, area);
    // data holds 1000 bytes, so asking for 1001 is out of range.
    EXPECT_EQ(rk370xe::RK370XE_ReadMemory(data, 0x60000, 1001), TOLMARIX_OUT_OF_RANGE);

    // The three requests succeed and the device is gone just before the bulk read.
    UnplugAfter(0x9A);
    bus.clear_transcript();
    EXPECT_EQ(rk370xe::RK370XE_ReadMemory(data, 0x60000, 1000), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(bus.events(sim::Op::Read), IsEmpty());
}

}  // namespace
}  // namespace tolmarix
