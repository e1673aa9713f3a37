// The RK370XE's firmware update through VQ_FirmwareUpdate: the RK350 family's update with the
// ".vqz" range 0xF200 to 0xF3FF, its own log names, and the ".rbn" data area read back after a
// search for the scanner; and the single page write and memory read no update uses.
#include <array>
#include <string>
#include <vector>

#include "device/device_memory.h"
#include "drivers/rk370xe/rk370xe_firmware_update.h"
#include "drivers/rk370xe/rk370xe_open.h"
#include "support/firmware_files.h"
#include "support/test_bytes.h"
#include "tests/drivers/rk370xe/rk370xe_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using testing::In;
using testing::Out;
using testing::VqzFile;
using Bytes = std::vector<uint8_t>;

// Hands firmware files to the update and checks the requests and the simulated flash afterwards.
// The file's extension picks the route: ".vqz" must pass a version range and a check word, ".frm"
// is sent as it stands, and ".rbn" first reads the device's data area so that it survives the
// erase. SetUp opens the link, File writes a named file and returns its path, and Flash reads the
// simulated memory. Failures come from damaged checksums, an unplugged device or a closed link.
// The last two tests call the page write and the memory read directly.
constexpr uint32_t kImageEnd = kDataAreaAddress + kDataAreaBytes;

class Rk370xeFirmwareUpdate : public testing::Rk370xeTest {
protected:
    void SetUp() override { OpenRk350(kWord); }
    // The name matters as much as the bytes, since the update goes by its extension.
    std::string File(const std::string& name, const Bytes& bytes) { return files_.File(name, bytes); }
    Bytes Flash(uint32_t at, uint32_t n) { return testing::FlashBytes(memory(), at, n); }
    // Holds the flash bytes and the counters for erases, finished updates and checksums still to
    // be damaged.
    sim::DeviceMemory& memory() { return scanner().state.memory; }
    // The device leaves the bus as soon as it takes this request.
    void UnplugAfter(uint8_t code) {
        scanner().on_out(code, [this](const sim::Request&) {
            bus.device(0).unplug();
            return true;
        });
    }

private:
    testing::FirmwareFiles files_;
};

struct VqzCase {
    const char* name;
    // The version word, one hex digit per byte: {0xF, 2, 0, 0} is 0xF200.
    std::array<uint8_t, 4> digits;
    // When false, the file carries 0xBAD as its check word.
    bool right_check;
    int result;
};

void PrintTo(const VqzCase& c, std::ostream* os) { *os << c.name; }

class Rk370xeVqzVersion : public Rk370xeFirmwareUpdate,
                          public ::testing::WithParamInterface<VqzCase> {};

// Only version words 0xF200 to 0xF3FF are the RK370XE's; the range is tested before the check
// word, and neither test lets anything reach the device.
TEST_P(Rk370xeVqzVersion, RangeFirstThenCheckWord) {
    const VqzCase& c = GetParam();
    const Bytes payload = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes file =
        c.right_check ? VqzFile(payload, c.digits) : VqzFile(payload, c.digits, 0xBAD);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.vqz", file).c_str()), c.result);
    if (c.result == TOLMARIX_OK) {
        // The payload arrives in flash as it was before being packed into the file.
        EXPECT_EQ(Flash(kFirmwareAddress, 8), payload);
        EXPECT_EQ(memory().finished_updates, 1);
        EXPECT_THAT(Seen(), Contains(Out(0xC1, 8, 0)));
    } else {
        EXPECT_THAT(Seen(), IsEmpty());
        // Still 0xFF throughout, so a refused file has changed nothing at the firmware address.
        EXPECT_EQ(Flash(kFirmwareAddress, 8), Bytes(8, 0xFF));
    }
}

// Covers both ends of the range and the words just outside it, 0xF1FF and 0xF400. The 0xF400 row
// with a bad check word breaks both rules and answers as unsupported, which shows that the range
// is tested first.
INSTANTIATE_TEST_SUITE_P(
    Digits, Rk370xeVqzVersion,
    ::testing::Values(VqzCase{"F200", {0xF, 2, 0, 0}, true, TOLMARIX_OK},
                      VqzCase{"F3FF", {0xF, 3, 0xF, 0xF}, true, TOLMARIX_OK},
                      VqzCase{"F1FFOfTheRk350", {0xF, 1, 0xF, 0xF}, true, TOLMARIX_NOT_SUPPORTED},
                      VqzCase{"F100OfTheRk350", {0xF, 1, 0, 0}, true, TOLMARIX_NOT_SUPPORTED},
                      VqzCase{"F400", {0xF, 4, 0, 0}, true, TOLMARIX_NOT_SUPPORTED},
                      VqzCase{"F400BadCheck", {0xF, 4, 0, 0}, false, TOLMARIX_NOT_SUPPORTED},
                      VqzCase{"F200BadCheck", {0xF, 2, 0, 0}, false, TOLMARIX_FAILURE},
                      VqzCase{"F3FFBadCheck", {0xF, 3, 0xF, 0xF}, false, TOLMARIX_FAILURE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk370xeFirmwareUpdate, FrmImageGoesToTheFirmwareAddressAsOnTheRk350) {
    // Five bytes are padded with 0xFF to eight. Request 0xC1 still gives the true length 5, while
    // the later requests give 8. The address goes low word first: 0x0010 and 0x000B stand for
    // 0xB0010.
    const Bytes file = {1, 2, 3, 4, 5};
    EXPECT_EQ(VQ_FirmwareUpdate(File("fw.frm", file).c_str()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 5, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    StartsWith("IN C2 len 4"), Out(0x98)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF}));
    // The extension is compared with its case, so ".FRM" is not taken for ".frm".
    EXPECT_EQ(VQ_FirmwareUpdate(File("fw.FRM", file).c_str()), TOLMARIX_FIRMWARE_FILE);
}

// A whole image keeps the device's data area, read back in one transfer of 0x50000 bytes.
TEST_F(Rk370xeFirmwareUpdate, RbnKeepsTheDevicesDataArea) {
    // Different seeds for the file and the device's area, so the final flash shows which of the
    // two supplied each part.
    const Bytes image = testing::RandomBytes(kImageEnd, 5);
    const Bytes area = testing::RandomBytes(kDataAreaBytes, 6);
    std::copy(area.begin(), area.end(), memory().flash.begin() + kDataAreaAddress);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);
    const auto reads = bus.events(sim::Op::Read);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].length, kDataAreaBytes);
    EXPECT_EQ(Flash(0, kDataAreaAddress), Bytes(image.begin(), image.begin() + kDataAreaAddress));
    // The file has bytes of its own for this range, but the ones read from the device before the
    // erase are written back.
    EXPECT_EQ(Flash(kDataAreaAddress, kDataAreaBytes), area);
    EXPECT_EQ(memory().erases, 1);
    EXPECT_EQ(memory().finished_updates, 1);
}

// Five read-backs whose checksums never agree: 4 before any of the image is sent.
TEST_F(Rk370xeFirmwareUpdate, RbnReadBackThatNeverMatchesAnswers4BeforeTheImage) {
    // The simulated device spoils this many checksum replies, here as many as there are attempts.
    memory().damaged_checksums = 5;
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", Bytes(kImageEnd, 0x22)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(RequestsOf(0x9A, false).size(), 5u);
    EXPECT_EQ(bus.events(sim::Op::Read).size(), 5u);
    // 0x92 announces image data; neither it nor an erase may come before the area is read
    // correctly, or a failed read-back would cost the device its contents.
    EXPECT_THAT(Seen(), Not(Contains(StartsWith("OUT 92"))));
    EXPECT_EQ(memory().erases, 0);

    // Four bad replies, then one that agrees: the update goes on.
    memory().damaged_checksums = 4;
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", Bytes(kImageEnd, 0x22)).c_str()), TOLMARIX_OK);
}

// The read-back searches for the scanner first: gone, it reads nothing and answers 4.
TEST_F(Rk370xeFirmwareUpdate, RbnReadBackFindsTheScannerGone) {
    // 0x9A is the last request before the bulk read, so the device vanishes exactly between the
    // two.
    UnplugAfter(0x9A);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", Bytes(kImageEnd, 0x22)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(bus.events(sim::Op::Read), IsEmpty());
    EXPECT_EQ(memory().erases, 0);
}

TEST_F(Rk370xeFirmwareUpdate, ClosedLinkAnswers4AndLogsTheRk370xesNames) {
    // The files can be written ahead because the closed link matters only to the calls below.
    const std::string frm = File("fw.frm", {1, 2, 3, 4});
    const std::string vqz = File("fw.vqz", VqzFile({1, 2, 3, 4}, {0xF, 2, 0, 0}));
    const std::string other = File("rk350.vqz", VqzFile({1, 2, 3, 4}, {0xF, 1, 0, 0}));
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(frm.c_str()), TOLMARIX_DEVICE_ERROR);

    // Logging starts after the export's call, so the captured text belongs to the direct calls
    // alone.
    rk370xe::RK370XE_LogOn();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(rk370xe::A4_370_FirmwareUpdate2(frm.c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(rk370xe::A4_370_FirmwareUpdate1(vqz.c_str()), TOLMARIX_DEVICE_ERROR);
    // The version is judged before the link: an RK350 file is refused as unsupported even when
    // closed, and without a log line. The ".rbn" call below likewise rejects the ".frm" name
    // first.
    EXPECT_EQ(rk370xe::A4_370_FirmwareUpdate1(other.c_str()), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(rk370xe::RK370XE_UpdateFirmwareRbn(frm.c_str()), TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "A4_370_FirmwareUpdate2 : make sure that device is opended.\n"
              "A4_370_FirmwareUpdate1 : make sure that device is opended.\n");
    EXPECT_THAT(Seen(), IsEmpty());
}

// ---- one area of memory ----------------------------------------------------------------------

TEST_F(Rk370xeFirmwareUpdate, AMemoryPageGoesOutWholeWhateverTheLength) {
    const Bytes page = testing::RandomBytes(rk350::kMemoryPageBytes, 8);
    // A span of fixed extent needs a buffer of exactly that size; page is created with the same
    // constant.
    const std::span<const uint8_t, rk350::kMemoryPageBytes> view(page.data(), page.size());
    EXPECT_EQ(rk370xe::RK370XE_WriteMemoryPage(view, 0x60000, 0x10000), TOLMARIX_OK);
    // Address and length are split into low and high word: 0x60000 gives 0 and 6, 0x10000 gives 0
    // and 1.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 6), Out(0x92, 0, 1), Out(0x97, 0, 1)));
    EXPECT_EQ(Flash(0x60000, rk350::kMemoryPageBytes), page);
    // Fails each of the three requests in turn; whichever it is, the write answers 4. The trace
    // names the code in a failed check.
    for (const uint8_t code : {0x91, 0x92, 0x97}) {
        SCOPED_TRACE(code);
        FailRequest(code, false);
        EXPECT_EQ(rk370xe::RK370XE_WriteMemoryPage(view, 0x60000, 0x10000),
                  TOLMARIX_DEVICE_ERROR);
    }
}

TEST_F(Rk370xeFirmwareUpdate, AMemoryReadComesAfterASearchForTheScanner) {
    const Bytes area = testing::RandomBytes(1000, 9);
    std::copy(area.begin(), area.end(), memory().flash.begin() + 0x60000);
    Bytes data(1000, 0);
    EXPECT_EQ(rk370xe::RK370XE_ReadMemory(data, 0x60000, 1000), TOLMARIX_OK);
    // Address first, then the length twice, in 0xB4 and in 0x9A, and after them the bulk read that
    // fills data.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 6), Out(0xB4, 1000, 0), Out(0x9A, 1000, 0)));
    EXPECT_EQ(data, area);
    // One byte more than the buffer holds is refused instead of being written past its end.
    EXPECT_EQ(rk370xe::RK370XE_ReadMemory(data, 0x60000, 1001), TOLMARIX_OUT_OF_RANGE);

    UnplugAfter(0x9A);
    bus.clear_transcript();
    EXPECT_EQ(rk370xe::RK370XE_ReadMemory(data, 0x60000, 1000), TOLMARIX_DEVICE_ERROR);
    // No bulk read was attempted on the missing device; the error comes from the search.
    EXPECT_THAT(bus.events(sim::Op::Read), IsEmpty());
}

}  // namespace
}  // namespace tolmarix
