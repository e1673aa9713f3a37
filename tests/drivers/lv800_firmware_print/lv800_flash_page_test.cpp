// The LV800's flash page write and read, which no firmware update uses (the update is tested
// with every model's in tests/drivers/firmware_update).
#include "drivers/lv800/lv800_firmware_update.h"
#include "support/test_bytes.h"
#include "tests/drivers/lv800_firmware_print/lv800_print_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

// Both calls under test take the buffer, flash address, length and driver state. A 32-bit address
// or length is split into request halves, low half first: 0x60000 appears as 0x0000, 0x0006.
class Lv800FlashPage : public Lv800DeviceTest {
protected:
    // Sizes of the bulk reads in the order they were made, which Seen() does not list.
    std::vector<uint32_t> ReadLengths() const {
        std::vector<uint32_t> out;
        for (const auto& e : bus.events(sim::Op::Read)) out.push_back(e.length);
        return out;
    }
};

// Request 0x97 carries the length again, 0x10000 as 0x0000, 0x0001, and must follow the transfer,
// since it programs what the buffer then holds.
TEST_F(Lv800FlashPage, WriteSendsAWholePageAndProgramsTheGivenLength) {
    auto& device = OpenPrinter();
    const Bytes page = RandomBytes(lv800::kFlashPageBytes, 8);
    EXPECT_EQ(lv800::LV800_KM_FlashWrite(page, 0x60000, 0x10000, lv800::g_lv800), 1);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0006), Out(0x92, 0x0000, 0x0001),
                                    Out(0x97, 0x0000, 0x0001)));
    EXPECT_EQ(Flash(0x60000, 0x10000), page);

    bus.clear_transcript();
    // A 100-byte span answers 0 although the length asked for is also 100: the buffer must hold a
    // full page whatever the length. The program count stays at 1 from the first call.
    EXPECT_EQ(lv800::LV800_KM_FlashWrite(std::span(page).first(100), 0x60000, 100,
                                         lv800::g_lv800),
              0);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_EQ(device.state.memory.programs, 1);
}

// Unlike the write, a read takes a buffer smaller than a page. The 20000 bytes are announced once
// and then fetched as 16384 and 3616.
TEST_F(Lv800FlashPage, ReadLoadsTheBufferAndReadsItIn16KPieces) {
    auto& device = OpenPrinter();
    const Bytes stored = RandomBytes(20000, 9);
    std::copy(stored.begin(), stored.end(), device.state.memory.flash.begin() + 0x60000);
    Bytes read(20000);
    EXPECT_EQ(lv800::LV800_KM_FlashRead(read, 0x60000, 20000, lv800::g_lv800), 1);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0006), Out(0xB4, 20000, 0),
                                    Out(0x9A, 20000, 0)));
    EXPECT_THAT(ReadLengths(), ElementsAre(16384, 20000 - 16384));
    EXPECT_EQ(read, stored);
}

TEST_F(Lv800FlashPage, OperationsNeedTheScannerOn) {
    OpenPrinter(0xB702, false);
    // The buffer is a full page, so its size cannot be the reason for the refusal.
    Bytes page(lv800::kFlashPageBytes);
    EXPECT_EQ(lv800::LV800_KM_FlashWrite(page, 0, 16, lv800::g_lv800), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(lv800::LV800_KM_FlashRead(page, 0, 16, lv800::g_lv800), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix::testing
