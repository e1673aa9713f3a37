// The LV800's firmware update: ".frm", ".vqz" and ".rbn" files over command set 2, as the
// simulated scanner receives and programs them.
#include <algorithm>
#include <filesystem>
#include <random>

#include "device/device_memory.h"
#include "drivers/lv800/lv800_firmware_update.h"
#include "tests/drivers/lv800_firmware_print/lv800_print_fixture.h"
#include "support/test_bytes.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

// Images in the ".rbn" tests start at flash address 0, so this end address is also the smallest
// file size they use: 0x50000 + 0x50000 = 0xA0000 bytes.
constexpr uint32_t kImageEnd = kDataAreaAddress + kDataAreaBytes;  // 0xA0000

class Lv800FirmwareUpdate : public Lv800DeviceTest {
protected:
    // A ".vqz" file: the payload, four version digits and the big-endian XOR word.
    std::string Vqz(Bytes payload, uint16_t version, bool good_check = true) {
        Bytes file = std::move(payload);
        // Each version digit takes a byte of its own, highest first: 0xB702 becomes 0B 07 00 02.
        for (int shift = 12; shift >= 0; shift -= 4)
            file.push_back(static_cast<uint8_t>((version >> shift) & 0xF));
        uint32_t x = 0;
        // The XOR runs over payload and digits together as little-endian words, and a tail of one
        // to three bytes is left out. With payload 1 2 3 4 5 and version 0xB702 the words are
        // 0x04030201 and 0x00070B05; the ninth byte, 02, does not count.
        for (size_t at = 0; at + 4 <= file.size(); at += 4) x ^= Le32At(file, at);
        // Flipping one bit guarantees a mismatch whatever the payload is.
        if (!good_check) x ^= 1;
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(x >> shift));
        return File("new.vqz", file);
    }
    // Seen() lists control requests but no bulk transfers, so the sizes of the bulk reads have to
    // come from the bus events, in the order they were made.
    std::vector<uint32_t> ReadLengths() const {
        std::vector<uint32_t> out;
        for (const auto& e : bus.events(sim::Op::Read)) out.push_back(e.length);
        return out;
    }
};

TEST_F(Lv800FirmwareUpdate, NeedsTheScannerOnBeforeItLooksAtThePath) {
    OpenPrinter(0xB702, false);
    // "new.bin" would answer TOLMARIX_FIRMWARE_FILE with the scanner on, so getting the
    // scanner-off answer for it too proves which test comes first.
    for (const char* name : {"new.bin", "new.frm"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(VQ_FirmwareUpdate(File(name, {1, 2, 3, 4}).c_str()), TOLMARIX_SCANNER_OFF);
    }
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Lv800FirmwareUpdate, FrmImageIsPaddedWrittenProgrammedAndConfirmed) {
    auto& device = OpenPrinter();
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4, 5}).c_str()), TOLMARIX_OK);
    // Five bytes are filled up with 0xFF to two little-endian words, whose XOR is 0xFBFCFD04.
    const uint32_t x = 0x04030201u ^ 0xFFFFFF05u;
    // Only 0xC1 carries the file's real length, 5; the later lengths are the padded 8. 32-bit
    // values travel low half first, so 0x0010, 0x000B is address 0xB0010 and the check word goes
    // out as 0xFD04, 0xFBFC.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 5, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    In(0xC2, 4, x & 0xFFFF, x >> 16), Out(0x98)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(device.state.memory.finished_updates, 1);
}

struct FrmStep {
    const char* name;
    sim::Op op;
    // Stays 0 for the bulk write, which has no request code and is made to fail through
    // FailWrite() instead.
    uint8_t code;
    bool in;
    // Counts control requests only. That is why "bulk_write" expects 3, the same as "begin_write":
    // the failed bulk transfer itself does not show up in Seen().
    size_t requests_seen;  // the failing one included
};

// GoogleTest finds this by argument-dependent lookup and prints the step's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FrmStep& c, std::ostream* os) { *os << c.name; }

class Lv800FrmFailure : public Lv800FirmwareUpdate,
                        public ::testing::WithParamInterface<FrmStep> {};

TEST_P(Lv800FrmFailure, StopsAtTheFailedStepWith4AndDoesNotFinish) {
    const FrmStep& c = GetParam();
    auto& device = OpenPrinter();
    if (c.op == sim::Op::Write)
        FailWrite();
    else
        FailNth(c.code, c.in, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", Bytes(100, 0x5A)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    // An exact count shows both that the steps before the failure ran and that nothing was sent
    // after it.
    EXPECT_EQ(Seen().size(), c.requests_seen);
    EXPECT_EQ(device.state.memory.finished_updates, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, Lv800FrmFailure,
    ::testing::Values(FrmStep{"length", sim::Op::Control, 0xC1, false, 1},
                      FrmStep{"address", sim::Op::Control, 0x91, false, 2},
                      FrmStep{"begin_write", sim::Op::Control, 0x92, false, 3},
                      FrmStep{"bulk_write", sim::Op::Write, 0, false, 3},
                      FrmStep{"data_length", sim::Op::Control, 0xB1, false, 4},
                      FrmStep{"program", sim::Op::Control, 0x97, false, 5},
                      FrmStep{"confirmation", sim::Op::Control, 0xC2, true, 6}),
    CaseName<FrmStep>);

TEST_F(Lv800FirmwareUpdate, DeviceThatRefusesTheCheckWordFailsTheUpdateWithoutFinishing) {
    auto& device = OpenPrinter();
    // Unlike the "confirmation" row above, where the 0xC2 transfer itself fails, here the device
    // answers it, but with a refusal.
    device.state.memory.confirmation = 2;
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_DEVICE_ERROR);
    // A single word is its own XOR, so the check word is 0x04030201. Having 0xC2 as the last
    // request also proves that the finishing 0x98 was never sent.
    EXPECT_EQ(Seen().back(), In(0xC2, 4, 0x0201, 0x0403));
    EXPECT_EQ(device.state.memory.finished_updates, 0);
}

// ---- ".vqz" --------------------------------------------------------------------------------------

TEST_F(Lv800FirmwareUpdate, VqzOfTheLv800sVersionsIsWrittenAsItsPayloadCompletedByTheTrailer) {
    OpenPrinter();
    EXPECT_EQ(VQ_FirmwareUpdate(Vqz({1, 2, 3, 4, 5}, 0xB702).c_str()), TOLMARIX_OK);
    // The odd fifth payload byte is completed by the first three version digits, 0B 07 00, where a
    // ".frm" would get 0xFF. The check word becomes 0x04040904.
    const uint32_t x = 0x04030201u ^ 0x00070B05u;
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 5, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    In(0xC2, 4, x & 0xFFFF, x >> 16), Out(0x98)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0x0B, 0x07, 0x00}));
}

TEST_F(Lv800FirmwareUpdate, VqzVersionIsTestedBeforeTheCheckWordAndBothBeforeAnythingIsSent) {
    // The rows sit on both edges of the accepted range, 0xB600 to 0xB7FF. The 0xF000 row is wrong
    // in version and check word alike, and its answer shows that the version is judged first.
    const struct {
        uint16_t version;
        bool good_check;
        int answer;
    } cases[] = {
        {0xB5FF, true, TOLMARIX_NOT_SUPPORTED}, {0xB800, true, TOLMARIX_NOT_SUPPORTED},
        {0xF000, false, TOLMARIX_NOT_SUPPORTED}, {0xB600, false, TOLMARIX_FAILURE},
        {0xB7FF, false, TOLMARIX_FAILURE},
    };
    OpenPrinter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(VQ_FirmwareUpdate(Vqz(Bytes(8, 1), c.version, c.good_check).c_str()), c.answer);
    }
    // Has to stand before the next loop, whose accepted files do send requests.
    EXPECT_THAT(Seen(), IsEmpty());
    for (uint16_t version : {0xB600, 0xB7FF}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(VQ_FirmwareUpdate(Vqz(Bytes(8, 1), version).c_str()), TOLMARIX_OK);
    }
}

// ---- the choice and unusable files ---------------------------------------------------------------

TEST_F(Lv800FirmwareUpdate, UnusableFilesAnswer9WithNothingSent) {
    OpenPrinter();
    const struct {
        const char* name;
        Bytes bytes;
        bool create;
    } cases[] = {
        {"NEW.FRM", {1, 2, 3, 4}, true},                 // capitals name no kind
        {"new.bin", {1, 2, 3, 4}, true},
        {"missing.frm", {}, false},
        {"missing.vqz", {}, false},
        {"missing.rbn", {}, false},
        {"empty.frm", {}, true},                         // nothing to program
        {"tiny.vqz", Bytes(8, 0), true},                 // no payload before the trailer
        {"short.vqz", Bytes(5, 0), true},                // shorter than the trailer
        {"short.rbn", Bytes(kImageEnd - 256, 1), true},  // the data area would not fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the missing files only the path is built, so nothing exists there to open.
        const std::string path = c.create ? File(c.name, c.bytes) : dir.file(c.name);
        EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_FIRMWARE_FILE);
    }
    EXPECT_THAT(Seen(), IsEmpty());
    // Checked separately because Seen() would not reveal a bulk write.
    EXPECT_TRUE(bus.events(sim::Op::Write).empty());
}

TEST_F(Lv800FirmwareUpdate, PathNamingBothRbnAndFrmRunsTheFrmUpdate) {
    OpenPrinter();
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.rbn.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_OK);
    // 0xC1 opens the ".frm" sequence, while an ".rbn" update starts with 0x91.
    EXPECT_EQ(Seen().front(), Out(0xC1, 4, 0));
}

// ---- ".rbn" --------------------------------------------------------------------------------------

TEST_F(Lv800FirmwareUpdate, RbnImageKeepsTheDevicesDataAreaReadBackIn16KPieces) {
    auto& device = OpenPrinter();
    const Bytes area = RandomBytes(kDataAreaBytes, 99);
    std::copy(area.begin(), area.end(), device.state.memory.flash.begin() + kDataAreaAddress);
    // The image has bytes of its own for the data area, different from the device's, so the final
    // comparison can tell which of the two ended up in flash.
    const Bytes image = RandomBytes(kImageEnd, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);

    // The first four requests read back 0x50000 bytes from 0x50000 and fetch their checksum. The
    // rest send 0xA0000 bytes to address 0, and the erase, 0x94, comes only after the checksum of
    // the buffered image, so the old contents stay in flash until then.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0005), Out(0xB4, 0x0000, 0x0005),
                                    Out(0x9A, 0x0000, 0x0005), In(0x43, 4, 0x0000, 0x0005),
                                    Out(0x91, 0, 0), Out(0x92, 0x0000, 0x000A),
                                    In(0x43, 4, 0x0000, 0x000A), Out(0x94),
                                    Out(0x97, 0x0000, 0x000A), Out(0x98)));
    // 0x50000 / 16384 gives 20 reads of equal size, with no shorter one at the end.
    EXPECT_EQ(ReadLengths(), std::vector<uint32_t>(kDataAreaBytes / 16384, 16384));
    Bytes expected = image;
    std::copy(area.begin(), area.end(), expected.begin() + kDataAreaAddress);
    EXPECT_EQ(Flash(0, kImageEnd), expected);
    EXPECT_EQ(device.state.memory.erases, 1);
}

TEST_F(Lv800FirmwareUpdate, RbnImageIsTheFileAsReadBeforeTheReadBackEvenIfTheFileGoesAway) {
    auto& device = OpenPrinter();
    const Bytes image = RandomBytes(kImageEnd, 11);
    const std::string path = File("full.rbn", image);
    sim::DeviceMemory& m = device.state.memory;
    // The hook fires in the middle of the read-back, when the file must already be in memory. It
    // fills the buffer from flash itself, since the bulk reads that follow take the data area from
    // there.
    device.on_out(0xB4, [&m, &path](const sim::Request&) {  // the data area loaded
        std::filesystem::remove(path);
        const auto from = m.flash.begin() + kDataAreaAddress;
        m.buffer[0].assign(from, from + kDataAreaBytes);
        return true;
    });
    // Must be taken before the update, which erases and reprograms this part of the flash.
    const Bytes area = Flash(kDataAreaAddress, kDataAreaBytes);
    EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_OK);
    // Also proves that the hook ran; without this the test could pass with the file still in
    // place.
    EXPECT_FALSE(std::filesystem::exists(path));
    Bytes expected = image;
    std::copy(area.begin(), area.end(), expected.begin() + kDataAreaAddress);
    EXPECT_EQ(Flash(0, kImageEnd), expected);
}

TEST_F(Lv800FirmwareUpdate, RbnReadBackIsTriedFiveTimesBeforeAnythingOfTheImageIsSent) {
    // Four bad checksums leave the fifth attempt good; five use up all attempts.
    const struct {
        int damaged;
        int answer;
    } cases[] = {{4, TOLMARIX_OK}, {5, TOLMARIX_DEVICE_ERROR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        auto& device = OpenPrinter();
        device.state.memory.damaged_checksums = c.damaged;
        EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", RandomBytes(kImageEnd, 3)).c_str()),
                  c.answer);
        const auto seen = Seen();
        // Each attempt issues this 0x9A once, so its count is the number of attempts: min(4 + 1,
        // 5) and min(5 + 1, 5) are both 5.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), Out(0x9A, 0x0000, 0x0005)),
                  std::min(c.damaged + 1, 5));
        // Bulk writes carry the image, so a failed read-back must leave none, and no erase either:
        // the device keeps its old firmware.
        EXPECT_EQ(bus.events(sim::Op::Write).empty(), c.answer != TOLMARIX_OK);
        EXPECT_EQ(device.state.memory.erases, c.answer == TOLMARIX_OK ? 1 : 0);
    }
}

// ---- the flash page write and read, which no update uses ----------------------------------------

TEST_F(Lv800FirmwareUpdate, FlashPageWriteSendsAWholePageAndProgramsTheGivenLength) {
    auto& device = OpenPrinter();
    const Bytes page = RandomBytes(lv800::kFlashPageBytes, 8);
    EXPECT_EQ(lv800::LV800_KM_FlashWrite(page, 0x60000, 0x10000, lv800::g_lv800), 1);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0006), Out(0x92, 0x0000, 0x0001),
                                    Out(0x97, 0x0000, 0x0001)));
    EXPECT_EQ(Flash(0x60000, 0x10000), page);

    // Without this the requests of the first write would still be in Seen() and hide whether the
    // second call sent any.
    bus.clear_transcript();
    // A source of 100 bytes cannot fill the page that is sent, so the call answers 0 before
    // touching the bus.
    EXPECT_EQ(lv800::LV800_KM_FlashWrite(std::span(page).first(100), 0x60000, 100,
                                         lv800::g_lv800),
              0);
    EXPECT_THAT(Seen(), IsEmpty());
    // Still 1 from the first write.
    EXPECT_EQ(device.state.memory.programs, 1);
}

TEST_F(Lv800FirmwareUpdate, FlashReadLoadsTheBufferAndReadsItIn16KPieces) {
    auto& device = OpenPrinter();
    const Bytes stored = RandomBytes(20000, 9);
    // 20000 is no multiple of 16384, which makes the last piece a short one of 3616 bytes.
    std::copy(stored.begin(), stored.end(), device.state.memory.flash.begin() + 0x60000);
    Bytes read(20000);
    EXPECT_EQ(lv800::LV800_KM_FlashRead(read, 0x60000, 20000, lv800::g_lv800), 1);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0006), Out(0xB4, 20000, 0),
                                    Out(0x9A, 20000, 0)));
    EXPECT_THAT(ReadLengths(), ElementsAre(16384, 20000 - 16384));
    EXPECT_EQ(read, stored);
}

TEST_F(Lv800FirmwareUpdate, FlashPageOperationsNeedTheScannerOn) {
    OpenPrinter(0xB702, false);
    // A full page, so that the buffer's size cannot be the reason for the refusal.
    Bytes page(lv800::kFlashPageBytes);
    EXPECT_EQ(lv800::LV800_KM_FlashWrite(page, 0, 16, lv800::g_lv800), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(lv800::LV800_KM_FlashRead(page, 0, 16, lv800::g_lv800), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix::testing
