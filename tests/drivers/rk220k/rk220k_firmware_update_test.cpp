// The RK220K's firmware update: the ".vqz" file with the colour model's version range, the USB
// check option switched off around the update, and the ".rbn" data area read in one transfer.
#include <optional>
#include <random>

#include "device/device_memory.h"
#include "drivers/rk220k/rk220k_firmware_update.h"
#include "drivers/rk220k/rk220k_fixture.h"
#include "support/print_fields.h"
#include "support/test_bytes.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::StartsWith;
using testing::In;
using testing::Out;
using testing::Strings;
using Bytes = std::vector<uint8_t>;

// Runs firmware updates against the simulated scanner and checks the result code, the requests
// sent, the data written and the flash left behind. The update tests open the device first, which
// also clears the transcript, then write a file to a temporary directory and hand its path to
// VQ_FirmwareUpdate. Where the option applies, the first and last requests switch it off and back,
// and what lies between belongs to the update. The last test calls the two flash transfers
// directly, without a file.
constexpr uint32_t kImageEnd = kDataAreaAddress + kDataAreaBytes;

using testing::VqzFile;

class Rk220kFirmwareUpdate : public testing::Rk220kTest {
protected:
    // The path comes back by value, so a caller may take c_str() of it inside the call: the
    // temporary string lives until that full expression ends.
    std::string File(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.file(name);
        testing::WriteFile(path, bytes);
        return path;
    }
    // Keeps one entry per write on the bus, so a test can check where the data was split as well
    // as its bytes.
    std::vector<Bytes> Written() const {
        std::vector<Bytes> out;
        for (const auto& e : bus.events(sim::Op::Write)) out.push_back(e.data);
        return out;
    }
    // Copies straight out of the simulated flash, past the driver. There is no range check: at + n
    // must not exceed the flash size.
    Bytes Flash(uint32_t at, uint32_t n) {
        const auto& f = device().state.memory.flash;
        return Bytes(f.begin() + at, f.begin() + at + n);
    }

private:
    testing::TempDir dir_;
};

// The option pair goes to 0 before the update and back to what it was after it.
const Strings kOptionOff = {Out(0x30, 0, 0)};
// 0 and 5 are the pair in force after an open when the application has set none. A test that sets
// its own pair must compare with that one instead.
const Strings kOptionBack = {Out(0x30, 0, 5)};

struct VersionCase {
    std::array<uint8_t, 4> digits;
    int result;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "digits", c.digits, "result", c.result);
}

class Rk220kVqzVersion : public Rk220kFirmwareUpdate,
                         public ::testing::WithParamInterface<VersionCase> {};

TEST_P(Rk220kVqzVersion, OnlyTheColourModelsVersionsAreWritten) {
    const VersionCase& c = GetParam();
    auto& fw = OpenRk220k();
    const Bytes payload = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.vqz", VqzFile(payload, c.digits)).c_str()), c.result);
    const auto seen = Seen();
    EXPECT_EQ(seen.front(), kOptionOff[0]);
    EXPECT_EQ(seen.back(), kOptionBack[0]);
    if (c.result == TOLMARIX_OK) {
        EXPECT_EQ(Flash(kFirmwareAddress, 8), payload);
        EXPECT_EQ(fw.state.memory.firmware_length, 8u);
        EXPECT_EQ(fw.state.memory.finished_updates, 1);
    } else {
        // The two requests are the option going off and coming back, so the version is refused
        // before any length or data is sent.
        EXPECT_EQ(seen.size(), 2u);  // nothing of the update
        EXPECT_EQ(Flash(kFirmwareAddress, 8), Bytes(8, 0xFF));
    }
}

// The rows sit on both edges of the accepted range: E 4 0 0 and E 5 F F pass, while their
// neighbours E 3 F F and E 6 0 0 are refused. The last row has a different first digit.
INSTANTIATE_TEST_SUITE_P(
    Digits, Rk220kVqzVersion,
    ::testing::Values(VersionCase{{0x0E, 0x05, 0x00, 0x0B}, TOLMARIX_OK},
                      VersionCase{{0x0E, 0x04, 0x00, 0x00}, TOLMARIX_OK},
                      VersionCase{{0x0E, 0x05, 0x0F, 0x0F}, TOLMARIX_OK},
                      VersionCase{{0x0E, 0x03, 0x0F, 0x0F}, TOLMARIX_NOT_SUPPORTED},
                      VersionCase{{0x0E, 0x06, 0x00, 0x00}, TOLMARIX_NOT_SUPPORTED},
                      VersionCase{{0x0F, 0x00, 0x00, 0x01}, TOLMARIX_NOT_SUPPORTED}));

// Both files carry the same wrong check word, so the result tells which test came first. Version E
// 5 0 1 is in range and fails on the check word; F 0 0 1 is refused for its version although its
// check word is wrong too.
TEST_F(Rk220kFirmwareUpdate, VersionIsTestedBeforeTheCheckWord) {
    OpenRk220k();
    const Bytes payload(8, 0x11);
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.vqz", VqzFile(payload, {0xE, 5, 0, 1}, 0xBAD)).c_str()),
              TOLMARIX_FAILURE);
    EXPECT_EQ(VQ_FirmwareUpdate(File("b.vqz", VqzFile(payload, {0xF, 0, 0, 1}, 0xBAD)).c_str()),
              TOLMARIX_NOT_SUPPORTED);
    EXPECT_THAT(Seen(), Not(Contains(StartsWith("OUT C1"))));
}

TEST_F(Rk220kFirmwareUpdate, ShortPayloadIsCompletedWithTheFirstVersionBytes) {
    OpenRk220k();
    // Six payload bytes, four version digits and a four-byte check word make the 14.
    const Bytes file = VqzFile({1, 2, 3, 4, 5, 6}, {0xE, 5, 0, 0xB});  // 14 bytes
    ASSERT_EQ(file.size(), 14u);
    EXPECT_EQ(VQ_FirmwareUpdate(File("six.vqz", file).c_str()), TOLMARIX_OK);
    // The length request still names the 6 real bytes, while the write carries 8: the last two,
    // 0x0E and 0x05, are simply the bytes that follow the payload in the file.
    EXPECT_THAT(Seen(), Contains(Out(0xC1, 6, 0)));
    EXPECT_THAT(Written(), ElementsAre(ElementsAre(1, 2, 3, 4, 5, 6, 0x0E, 0x05)));
}

TEST_F(Rk220kFirmwareUpdate, FileWithoutPayloadOrTrailerIsNoFirmware) {
    OpenRk220k();
    // Sizes 0, 5 and 8: an empty file, one shorter than the eight-byte trailer, and a complete
    // trailer with nothing in front of it.
    for (const Bytes& file : {Bytes{}, Bytes{0xE, 5, 0, 0xB, 0}, VqzFile({}, {0xE, 5, 0, 0xB})}) {
        SCOPED_TRACE(file.size());
        bus.clear_transcript();
        EXPECT_EQ(VQ_FirmwareUpdate(File("short.vqz", file).c_str()), TOLMARIX_FIRMWARE_FILE);
        EXPECT_THAT(Seen(), ElementsAre(kOptionOff[0], kOptionBack[0]));
    }
}

// The first of ".frm", ".vqz" and ".rbn" in the path decides, upper and lower case distinct;
// the option is set back after a path of no kind too.
TEST_F(Rk220kFirmwareUpdate, PathDecidesTheKind) {
    auto& fw = OpenRk220k();
    const Bytes image = {9, 9, 9, 9};
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.rbn.frm", image).c_str()), TOLMARIX_OK);
    EXPECT_EQ(Flash(kFirmwareAddress, 4), image);
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.VQZ", image).c_str()), TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.bin", image).c_str()), TOLMARIX_FIRMWARE_FILE);
    // Two refused paths, each with its own off and back pair, give four requests and no update
    // traffic.
    EXPECT_THAT(Seen(), ElementsAre(kOptionOff[0], kOptionBack[0], kOptionOff[0], kOptionBack[0]));
    EXPECT_THAT(fw.state.usb_check_option, ElementsAre(0, 5));
}

// A pair other than 0 and 5 shows that the driver restores what was set before. The temporary 0, 0
// must not replace the remembered pair, or there would be nothing left to restore from.
TEST_F(Rk220kFirmwareUpdate, OptionPairTheApplicationSetComesBackAfterTheUpdate) {
    auto& fw = OpenRk220k();
    ASSERT_EQ(VQ_SetUsbCheckOption(1, 2), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_OK);
    const auto seen = Seen();
    EXPECT_EQ(seen.front(), Out(0x30, 0, 0));
    EXPECT_EQ(seen.back(), Out(0x30, 1, 2));
    EXPECT_THAT(fw.state.usb_check_option, ElementsAre(1, 2));
    EXPECT_THAT(state().usb_check_option, ElementsAre(1, 2));
}

TEST_F(Rk220kFirmwareUpdate, NoOptionRequestWithoutTheUsbCheckOrWithTheScannerOff) {
    for (bool check : {false, true}) {
        SCOPED_TRACE(check);
        // The first pass uses firmware 0xE50A, which lacks the check; the second uses 0xE50B and
        // switches the scanner off. Each pass attaches a new simulated scanner, so its count of
        // finished updates starts afresh and must be 1 both times.
        OpenRk220k(0xE5, check ? 0x0B : 0x0A);
        if (check) {
            ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
            bus.clear_transcript();
        }
        EXPECT_EQ(VQ_FirmwareUpdate(File("a.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_OK);
        EXPECT_THAT(Seen(), Not(Contains(StartsWith("OUT 30"))));
        EXPECT_EQ(device().state.memory.finished_updates, 1);
    }
}

TEST_F(Rk220kFirmwareUpdate, RbnDataAreaComesBackInOneTransfer) {
    auto& fw = OpenRk220k();
    std::mt19937 gen(7);
    // The image reaches to the end of the data area and so has bytes of its own for it. The area
    // is filled with later values of the same generator, so the two differ, and the fixed seed
    // repeats them on every run.
    Bytes image(kImageEnd);
    for (auto& b : image) b = static_cast<uint8_t>(gen());
    Bytes area(kDataAreaBytes);
    for (auto& b : area) b = static_cast<uint8_t>(gen());
    std::copy(area.begin(), area.end(), fw.state.memory.flash.begin() + kDataAreaAddress);

    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);
    const auto reads = bus.events(sim::Op::Read);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].length, kDataAreaBytes);
    // Below the data area the flash must hold the new image; inside it, the bytes that were there
    // before the update.
    EXPECT_EQ(Flash(0, kDataAreaAddress), Bytes(image.begin(), image.begin() + kDataAreaAddress));
    EXPECT_EQ(Flash(kDataAreaAddress, kDataAreaBytes), area);
}

// The flash transfers that no export reaches refuse a buffer shorter than what they move.
TEST_F(Rk220kFirmwareUpdate, FlashTransfersRefuseABufferTooShort) {
    OpenRk220k();
    Bytes small(100);
    // The buffer has the 100 bytes asked for and is still refused, because a write moves a block
    // of kFlashWriteBytes. The read is refused for being one byte short, 101 into 100.
    EXPECT_EQ(rk220k::RK220K_KM_FlashWrite(small, 0xB0010, 100), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(rk220k::RK220K_KM_FlashRead(small, 0x70000, 101), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Seen(), ElementsAre());

    Bytes block(rk220k::kFlashWriteBytes, 0x5A);
    EXPECT_EQ(rk220k::RK220K_KM_FlashWrite(block, 0xB0010, 0x10000), TOLMARIX_OK);
    // Address and length travel as two 16-bit words, low word first: 0xB0010 becomes 0x0010 and
    // 0x000B, and 0x10000 becomes 0 and 1.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0010, 0x000B), Out(0x92, 0, 1), Out(0x97, 0, 1)));
    size_t sent = 0;
    for (const auto& w : Written()) sent += w.size();
    EXPECT_EQ(sent, rk220k::kFlashWriteBytes);
}

}  // namespace
}  // namespace tolmarix
