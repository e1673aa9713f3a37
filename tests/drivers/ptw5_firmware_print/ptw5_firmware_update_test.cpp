// The PTW5's firmware update from ".frm" and ".rbn" files, as the simulated scanner receives and
// programs it.
#include "drivers/ptw5/ptw5_firmware.h"

#include <algorithm>

#include "device/device_memory.h"
#include "drivers/ptw5_firmware_print/ptw5_device_memory_fixture.h"

namespace tolmarix {
namespace {

using testing::Bytes;
using ::testing::ElementsAre;
using testing::In;
using ::testing::IsEmpty;
using testing::Out;
using testing::RandomBytes;

// The data area starts at 0x50000 and is 0x50000 bytes long, so a ".rbn" file has to reach at
// least this far: exactly 0xA0000 bytes is accepted below, 256 bytes fewer is refused.
constexpr uint32_t kImageEnd = kDataAreaAddress + kDataAreaBytes;  // 0xA0000

// The tests hand a file to the update and compare the control requests in Seen(), the bulk
// payloads in Written() and the bytes left in the simulated flash. A 32-bit address or length
// travels as its low word in the request's value and its high word in the index, so address
// 0xB0010 appears as 0x0010, 0x000B.
class Ptw5FirmwareUpdate : public testing::Ptw5DeviceMemoryTest {
protected:
    void SetUp() override { OpenOn(); }
    // The device's own data area, different from anything a file holds.
    Bytes SeedDataArea() {
        Bytes area = RandomBytes(kDataAreaBytes, 99);
        // This writes into the flash of the scanner currently open, so it has to come after
        // OpenOn; a later OpenOn calls for seeding again. The returned copy is what the tests
        // compare the flash with.
        std::copy(area.begin(), area.end(), device().memory.flash.begin() + kDataAreaAddress);
        return area;
    }
};

// ---- ".frm" ------------------------------------------------------------------------------------

TEST_F(Ptw5FirmwareUpdate, FrmImageIsPaddedToWholeWordsWrittenProgrammedAndConfirmed) {
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4, 5}).c_str()), TOLMARIX_OK);
    // The confirmation carries the XOR of the padded image's little-endian 32-bit words. Bytes 1
    // to 4 give 0x04030201 and 5 with three 0xFF fill bytes gives 0xFFFFFF05, so x is 0xFBFCFD04,
    // sent as value 0xFD04 and index 0xFBFC.
    const uint32_t x = 0x04030201u ^ 0xFFFFFF05u;
    // 0xC1 announces the file's real length, 5, while the write, data length and program requests
    // carry the padded length, 8. Swapping the two would make the device record a wrong firmware
    // length, which is checked below.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 5, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    In(0xC2, 4, x & 0xFFFF, x >> 16), Out(0x98)));
    EXPECT_THAT(Written(), ElementsAre(ElementsAre(1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(device().memory.firmware_length, 5u);
    EXPECT_EQ(device().memory.finished_updates, 1);
}

TEST_F(Ptw5FirmwareUpdate, FrmOfWholeWordsIsSentAsItIs) {
    // 49164 bytes is a multiple of four, so no fill is added, and it still fits in 16 bits, so the
    // cast to n loses nothing and the high word of the length stays 0.
    const Bytes image = RandomBytes(3 * 16384 + 12, 5);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", image).c_str()), TOLMARIX_OK);
    const auto n = static_cast<uint16_t>(image.size());
    EXPECT_EQ(Seen().front(), Out(0xC1, n, 0));
    EXPECT_EQ(Seen().at(2), Out(0x92, n, 0));
    std::vector<size_t> pieces;
    for (const auto& w : Written()) pieces.push_back(w.size());
    // The bulk data goes out in pieces of at most 16384 bytes, the last one holding the remaining
    // 12, although a single 0x92 request announces the whole length.
    EXPECT_THAT(pieces, ElementsAre(16384, 16384, 16384, 12));
    EXPECT_EQ(Flash(kFirmwareAddress, n), image);
}

TEST_F(Ptw5FirmwareUpdate, FrmThatTheDeviceDoesNotConfirmFailsWithoutFinishing) {
    device().memory.confirmation = 2;
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_DEVICE_ERROR);
    // With one word in the image the XOR is that word itself, 0x04030201. The confirmation being
    // the last request shows that the finishing 0x98 is withheld when the device answers no.
    EXPECT_EQ(Seen().back(), In(0xC2, 4, 0x0201, 0x0403));
    EXPECT_EQ(device().memory.finished_updates, 0);
}

// One failing step of an update. For a bulk transfer the code and direction are unused, and the
// transfer adds nothing to requests_seen, because Seen() lists control requests alone.
struct StepFailure {
    const char* what;
    sim::Op op;
    uint8_t code;
    bool in;
    int nth;
    size_t requests_seen;  // the failing one included
};

void PrintTo(const StepFailure& c, std::ostream* os) { *os << c.what; }

class Ptw5FrmFailure : public Ptw5FirmwareUpdate,
                       public ::testing::WithParamInterface<StepFailure> {};

TEST_P(Ptw5FrmFailure, StopsAtTheFailedStepWith4AndNothingIsRepeated) {
    const auto& c = GetParam();
    // Bulk writes carry no request code, so they are failed by their position among the writes;
    // control requests are failed by code, direction and occurrence.
    if (c.op == sim::Op::Write)
        FailWrite(c.nth);
    else
        FailNth(c.code, c.in, c.nth);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", Bytes(100, 0x5A)).c_str()), TOLMARIX_DEVICE_ERROR);
    // The exact count rules out both a retry of the failed step and a further request after it.
    // The 100 bytes are 25 whole words, so padding plays no part here.
    EXPECT_EQ(Seen().size(), c.requests_seen);
    EXPECT_EQ(device().memory.finished_updates, 0);
}

// The counts follow the order of the successful run. "bulk_write" has the same count as
// "begin_write", 3, since the data follows request 0x92 without a control request of its own.
INSTANTIATE_TEST_SUITE_P(
    EachStep, Ptw5FrmFailure,
    ::testing::Values(StepFailure{"length", sim::Op::Control, 0xC1, false, 1, 1},
                      StepFailure{"address", sim::Op::Control, 0x91, false, 1, 2},
                      StepFailure{"begin_write", sim::Op::Control, 0x92, false, 1, 3},
                      StepFailure{"bulk_write", sim::Op::Write, 0, false, 1, 3},
                      StepFailure{"data_length", sim::Op::Control, 0xB1, false, 1, 4},
                      StepFailure{"program", sim::Op::Control, 0x97, false, 1, 5},
                      StepFailure{"confirmation", sim::Op::Control, 0xC2, true, 1, 6}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- the choice, the scanner-on flag and unusable files
// -------------------------------------------

TEST_F(Ptw5FirmwareUpdate, NeedsTheScannerSwitchedOnBeforeAnythingIsRead) {
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_SCANNER_OFF);
    // A missing file and a name of no kind would answer TOLMARIX_FIRMWARE_FILE with the scanner
    // on. Getting TOLMARIX_SCANNER_OFF here shows that the switch is checked before the path is
    // looked at.
    EXPECT_EQ(VQ_FirmwareUpdate("missing.rbn"), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_FirmwareUpdate("no kind"), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Ptw5FirmwareUpdate, APathNamingBothKindsRunsTheFrmUpdate) {
    for (const char* name : {"a.rbn.frm", "a.frm.rbn"}) {
        SCOPED_TRACE(name);
        bus.clear_transcript();
        EXPECT_EQ(VQ_FirmwareUpdate(File(name, {1, 2, 3, 4}).c_str()), TOLMARIX_OK);
        // 0xC1 opens the ".frm" sequence, whereas a ".rbn" update starts with 0x91. The four bytes
        // would also be far too short for a ".rbn" image, so the TOLMARIX_OK above points the same
        // way.
        EXPECT_EQ(Seen().front(), Out(0xC1, 4, 0));
    }
}

TEST_F(Ptw5FirmwareUpdate, UnusableFilesAnswer9WithNothingSent) {
    const struct {
        const char* name;
        Bytes bytes;
        bool create;
    } cases[] = {
        {"NEW.FRM", {1, 2, 3, 4}, true},  // capitals name no kind
        {"new.bin", {1, 2, 3, 4}, true},  // no kind at all
        {"new.vqz", Bytes(20, 1), true},  // a kind this scanner does not take
        {"missing.frm", {}, false},       // does not open
        {"missing.rbn", {}, false},       // no read-back for a file that is not there
        {"empty.frm", {}, true},          // nothing to program
        {"short.rbn", Bytes(kImageEnd - 256, 1), true},  // the data area would not fit
        {"empty.rbn", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows with create unset get a path in the test's directory without a file behind it, so
        // opening fails there, not the recognition of the kind.
        const std::string path = c.create ? File(c.name, c.bytes) : dir.file(c.name);
        EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_FIRMWARE_FILE);
    }
    EXPECT_EQ(VQ_FirmwareUpdate(nullptr), TOLMARIX_FIRMWARE_FILE);
    // The transcript is not cleared between rows, so these two checks cover the whole table and
    // the null path together.
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_TRUE(bus.events(sim::Op::Write).empty());
}

// ---- ".rbn" ------------------------------------------------------------------------------------

TEST_F(Ptw5FirmwareUpdate, RbnImageIsWrittenWholeWithTheDevicesOwnDataArea) {
    const Bytes area = SeedDataArea();
    const Bytes image = RandomBytes(kImageEnd, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);

    // The update first loads the data area at 0x50000 into a buffer, reads it and compares
    // checksums, then sends the merged 0xA0000-byte image and compares again. Erase (0x94),
    // program (0x97) and finish (0x98) come after both checks, because once the flash is erased
    // the device's own area exists nowhere else on it.
    EXPECT_THAT(
        Seen(),
        ElementsAre(Out(0x91, 0x0000, 0x0005), Out(0xB4, 0x0000, 0x0005), Out(0x9A, 0x0000, 0x0005),
                    In(0x43, 4, 0x0000, 0x0005), Out(0x91, 0, 0), Out(0x92, 0x0000, 0x000A),
                    In(0x43, 4, 0x0000, 0x000A), Out(0x94), Out(0x97, 0x0000, 0x000A), Out(0x98)));
    std::vector<uint32_t> reads;
    for (const auto& e : bus.events(sim::Op::Read)) reads.push_back(e.length);
    EXPECT_THAT(reads, ElementsAre(kDataAreaBytes));  // the area in one read

    // The file's own bytes between 0x50000 and 0xA0000 are replaced by the area read from the
    // device. The two come from different seeds, so an update that let the file's bytes through
    // would not match.
    Bytes expected = image;
    std::copy(area.begin(), area.end(), expected.begin() + kDataAreaAddress);
    EXPECT_EQ(Flash(0, kImageEnd), expected);
    EXPECT_EQ(device().memory.erases, 1);
    EXPECT_EQ(device().memory.finished_updates, 1);
}

TEST_F(Ptw5FirmwareUpdate, RbnEndingInsideABlockIsPaddedWithErasedBytes) {
    // Flash starts as zeros, so the 0xFF bytes found after the image must have come from the
    // update and were not there before.
    device().memory.flash.assign(device().memory.flash.size(), 0x00);
    const Bytes image = RandomBytes(kImageEnd + 5, 2);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);
    // 0xA0005 bytes are rounded up to the next 256-byte block, 0xA0100, sent as value 0x0100 and
    // index 0x000A. The 5 image bytes and 251 fill bytes make up that last block.
    EXPECT_EQ(Seen().at(5), Out(0x92, 0x0100, 0x000A));
    EXPECT_EQ(Flash(kImageEnd, 5), Bytes(image.begin() + kImageEnd, image.end()));
    EXPECT_EQ(Flash(kImageEnd + 5, 251), Bytes(251, 0xFF));
}

TEST_F(Ptw5FirmwareUpdate, RbnReadBackIsTriedUpToFiveTimes) {
    const struct {
        int damaged;
        int answer;
    } cases[] = {{4, TOLMARIX_OK}, {5, TOLMARIX_DEVICE_ERROR}};
    // Four damaged checksums leave the fifth try to succeed and five use up the tries, so both
    // rows expect five 0x9A requests, from min(4 + 1, 5) and min(5 + 1, 5), and differ in the
    // answer alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        // Each row starts from a newly opened scanner, since the count of 0x9A requests below has
        // to cover this row's update alone.
        OpenOn();
        const Bytes area = SeedDataArea();
        device().memory.damaged_checksums = c.damaged;
        EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", RandomBytes(kImageEnd, 3)).c_str()), c.answer);
        const auto seen = Seen();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), Out(0x9A, 0x0000, 0x0005)),
                  std::min(c.damaged + 1, 5));
        if (c.answer != TOLMARIX_OK) {
            // Nothing of the image went to the device, and its flash is as it was.
            EXPECT_EQ(seen.back(), In(0x43, 4, 0x0000, 0x0005));
            EXPECT_TRUE(bus.events(sim::Op::Write).empty());
            EXPECT_EQ(device().memory.erases, 0);
            EXPECT_EQ(Flash(kDataAreaAddress, kDataAreaBytes), area);
        }
    }
}

TEST_F(Ptw5FirmwareUpdate, RbnWriteIsTriedUpToFiveTimesBeforeTheFlashIsErased) {
    const struct {
        int damaged;  // write checksums that come back wrong
        int answer;
    } cases[] = {{4, TOLMARIX_OK}, {5, TOLMARIX_DEVICE_ERROR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        OpenOn();
        // The flash is recorded after OpenOn, because the comparison at the end must be with this
        // row's scanner.
        const Bytes before = Flash(0, kImageEnd);
        const std::string path = File("full.rbn", RandomBytes(kImageEnd, 4));
        // The read-back matches at once; the first writes come back damaged.
        sim::FirmwareState& state = device();
        // The handler answers 0x43 in place of the simulation's own reply and counts its calls.
        // Call 0 is the check of the area read-back and gets the true sum; calls 1 to `damaged`
        // are the image checks and come back wrong. With 4 damaged, call 5 matches and the fifth
        // write is accepted.
        firmware().on_in(
            0x43, [&state, calls = 0, damaged = c.damaged](
                      const sim::Request& r, std::span<uint8_t> reply, uint32_t& moved) mutable {
                // The byte count is the value plus the low 14 bits of the index as its high part,
                // and the index's top two bits choose the buffer. Value 0 and index 0x000A mean
                // 0xA0000 bytes of buffer 0.
                const uint32_t count = r.value | (r.index & 0x3FFFu) << 16;
                const auto& b = state.memory.buffer[r.index >> 14];
                Bytes bytes(count, 0);
                // A buffer shorter than the requested count is summed as if zeros followed it,
                // which keeps the copy inside the buffer.
                std::copy_n(b.begin(), std::min<size_t>(count, b.size()), bytes.begin());
                uint32_t sum = sim::CommandSetFirmware::BufferChecksum(bytes);
                // Flipping a single bit is enough for a mismatch while the reply keeps its normal
                // length, so the driver sees a completed request with a wrong sum.
                if (calls > 0 && calls <= damaged) sum ^= 0x80;
                ++calls;
                for (int i = 0; i < 4; ++i) reply[i] = static_cast<uint8_t>(sum >> (8 * i));
                moved = 4;
                return true;
            });
        EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), c.answer);
        const auto seen = Seen();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), Out(0x92, 0x0000, 0x000A)),
                  std::min(c.damaged + 1, 5));
        if (c.answer != TOLMARIX_OK) {
            EXPECT_EQ(seen.back(), In(0x43, 4, 0x0000, 0x000A));
            EXPECT_EQ(device().memory.erases, 0);
            EXPECT_EQ(Flash(0, kImageEnd), before);
        } else {
            EXPECT_EQ(seen.back(), Out(0x98));
        }
    }
}

class Ptw5RbnFailure : public Ptw5FirmwareUpdate,
                       public ::testing::WithParamInterface<StepFailure> {};

TEST_P(Ptw5RbnFailure, StopsAtTheFailedStepWith4) {
    const auto& c = GetParam();
    if (c.op == sim::Op::Control) {
        FailNth(c.code, c.in, c.nth);
    } else {
        // Reads and writes both come through here, so the fault matches on the operation alone.
        sim::Fault fault;
        fault.match.op = c.op;
        bus.inject(fault);
    }
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", RandomBytes(kImageEnd, 7)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    // A request or transfer that fails ends the update at once, unlike a checksum that arrives but
    // differs, which is tried again: "area_read" stops at 3 requests, without a second 0x9A.
    EXPECT_EQ(Seen().size(), c.requests_seen);
    EXPECT_EQ(device().memory.finished_updates, 0);
}

// 0x91 and 0x43 are sent twice in a run, first for the data area and then for the image, so the
// image's rows fail the second occurrence.
INSTANTIATE_TEST_SUITE_P(
    EachStep, Ptw5RbnFailure,
    ::testing::Values(StepFailure{"area_address", sim::Op::Control, 0x91, false, 1, 1},
                      StepFailure{"area_load", sim::Op::Control, 0xB4, false, 1, 2},
                      StepFailure{"area_begin_read", sim::Op::Control, 0x9A, false, 1, 3},
                      StepFailure{"area_read", sim::Op::Read, 0, false, 1, 3},
                      StepFailure{"area_checksum", sim::Op::Control, 0x43, true, 1, 4},
                      StepFailure{"image_address", sim::Op::Control, 0x91, false, 2, 5},
                      StepFailure{"begin_write", sim::Op::Control, 0x92, false, 1, 6},
                      StepFailure{"bulk_write", sim::Op::Write, 0, false, 1, 6},
                      StepFailure{"image_checksum", sim::Op::Control, 0x43, true, 2, 7},
                      StepFailure{"erase", sim::Op::Control, 0x94, false, 1, 8},
                      StepFailure{"program", sim::Op::Control, 0x97, false, 1, 9}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Ptw5FirmwareUpdate, TheUpdatesByThemselvesNeedNoScannerOn) {
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    // Called directly, the two updates run with the scanner off, so the switch is checked in
    // VQ_FirmwareUpdate and a direct caller has to see to it alone.
    EXPECT_EQ(ptw5::PTW5_FirmwareUpdateFrm(File("x.frm", {9, 8, 7, 6}).c_str()), TOLMARIX_OK);
    EXPECT_EQ(Flash(kFirmwareAddress, 4), (Bytes{9, 8, 7, 6}));
    EXPECT_EQ(ptw5::PTW5_FirmwareUpdateRbn(File("x.rbn", RandomBytes(kImageEnd, 8)).c_str()),
              TOLMARIX_OK);
    EXPECT_EQ(device().memory.finished_updates, 2);
}

}  // namespace
}  // namespace tolmarix
