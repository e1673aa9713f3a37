// The RK220's firmware update from ".frm" and ".rbn" files, as the simulated scanner receives
// and programs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "device/device_memory.h"
#include "drivers/rk220/rk220_firmware_update.h"
#include "drivers/rk220/rk220_fixture.h"
#include "drivers/shared/firmware_update.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
using testing::RandomBytes;
using Bytes = std::vector<uint8_t>;

// Each test opens a simulated RK220, writes an image into a temporary directory, runs the update
// and compares three records: the control requests in order, the bulk writes and the simulated
// flash. A ".frm" image goes straight through announce, write, program, check word and finish. An
// ".rbn" image first has the device's own data area read back and merged in, and the result is
// verified in the device's buffer before the erase. The ".vqz" tests call the shared routine with
// a variant of their own, and their payload then takes the ".frm" path. The exact request lists
// mean that a reordered step fails a test.
constexpr uint32_t kImageEnd = kDataAreaAddress + kDataAreaBytes;  // 0xA0000

class Rk220FirmwareUpdate : public testing::Rk220Test {
protected:
    // A file of these bytes in the test's directory; its path.
    std::string File(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.file(name);
        testing::WriteFile(path, bytes);
        return path;
    }
    // What the device received on the bulk-out pipe, write by write.
    std::vector<Bytes> Written() const {
        std::vector<Bytes> out;
        for (const auto& e : bus.events(sim::Op::Write)) out.push_back(e.data);
        return out;
    }
    std::vector<uint32_t> ReadLengths() const {
        std::vector<uint32_t> out;
        for (const auto& e : bus.events(sim::Op::Read)) out.push_back(e.length);
        return out;
    }
    // Matches on the operation alone, so bulk writes of either file kind count towards nth; the
    // default fails the first one.
    void FailWrite(int nth = 1) {
        sim::Fault fault;
        fault.match.op = sim::Op::Write;
        fault.nth = nth;
        bus.inject(fault);
    }
    // Returns a copy, so a range taken before an update can be compared with the flash afterwards.
    // The range at to at + n must lie inside the flash.
    Bytes Flash(uint32_t at, uint32_t n) {
        const auto& f = firmware().state.memory.flash;
        return Bytes(f.begin() + at, f.begin() + at + n);
    }
    // The device's own data area, different from anything a file holds.
    Bytes SeedDataArea() {
        // The second argument, 99, is used by no image in these tests, so bytes kept from the
        // device can't pass for bytes of the file.
        Bytes area = RandomBytes(kDataAreaBytes, 99);
        std::copy(area.begin(), area.end(), firmware().state.memory.flash.begin() + kDataAreaAddress);
        return area;
    }

private:
    testing::TempDir dir_;
};

// ---- ".frm" ------------------------------------------------------------------------------------

TEST_F(Rk220FirmwareUpdate, FrmImageIsPaddedWrittenProgrammedAndConfirmed) {
    auto& fw = OpenRk220();
    // Five bytes are not a whole number of 4-byte words, so the update fills up to eight with
    // 0xFF. Only 0xC1 and the stored firmware length carry the true 5; the later lengths are the
    // padded 8.
    const std::string path = File("new.frm", {1, 2, 3, 4, 5});
    EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_OK);
    // The check word is the XOR of the padded image's words, each read low byte first. Here it is
    // 0xFBFCFD04, which 0xC2 sends as value 0xFD04 and index 0xFBFC.
    const uint32_t x = 0x04030201u ^ 0xFFFFFF05u;
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 5, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    In(0xC2, 4, x & 0xFFFF, x >> 16), Out(0x98)));
    EXPECT_THAT(Written(), ElementsAre(ElementsAre(1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(fw.state.memory.firmware_length, 5u);
    EXPECT_EQ(fw.state.memory.finished_updates, 1);
}

TEST_F(Rk220FirmwareUpdate, FrmCheckWordTravelsLowHalfInValueHighHalfInIndex) {
    OpenRk220();
    // The words are 0x04030201 and 0x40302010, whose XOR is 0x44332211. All four bytes of the
    // result differ, so swapped halves or bytes would show.
    const std::string path = File("new.frm", {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30, 0x40});
    EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_OK);
    EXPECT_EQ(Seen().at(5), In(0xC2, 4, 0x2211, 0x4433));
}

TEST_F(Rk220FirmwareUpdate, LargeFrmImageGoesOutInPiecesOf16K) {
    OpenRk220();
    // 49162 bytes are padded to 49164, which is three pieces of 16384 and a last one of 12. The
    // flash comparison below covers the image's own length and so leaves the two padding bytes
    // out.
    const Bytes image = RandomBytes(3 * 16384 + 10, 5);
    EXPECT_EQ(VQ_FirmwareUpdate(File("big.frm", image).c_str()), TOLMARIX_OK);
    std::vector<size_t> pieces;
    for (const auto& w : Written()) pieces.push_back(w.size());
    EXPECT_THAT(pieces, ElementsAre(16384, 16384, 16384, 12));
    EXPECT_EQ(Flash(kFirmwareAddress, static_cast<uint32_t>(image.size())), image);
}

TEST_F(Rk220FirmwareUpdate, DeviceThatRefusesTheCheckWordFailsTheUpdateWithoutFinishing) {
    auto& fw = OpenRk220();
    // Makes the simulated device answer the check word with something other than acceptance. The
    // update must then end at 0xC2, without the finishing 0x98.
    fw.state.memory.confirmation = 2;
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_DEVICE_ERROR);
    // With a single word in the image the check word is that word itself, 0x04030201.
    EXPECT_EQ(Seen().back(), In(0xC2, 4, 0x0201, 0x0403));
    EXPECT_EQ(fw.state.memory.finished_updates, 0);
}

// One step of the ".frm" sequence to break. For a bulk write the code and direction are not used,
// because the fault matches on the operation. The count covers control requests only, which is why
// begin_write and bulk_write both expect 3.
struct FrmFailure {
    const char* what;
    sim::Op op;
    uint8_t code;
    bool in;
    size_t requests_seen;  // the failing one included
};

// GoogleTest finds this overload by argument lookup and prints the step's name for a failing
// parameter instead of its raw bytes.
void PrintTo(const FrmFailure& c, std::ostream* os) { *os << c.what; }

class Rk220FrmFailure : public Rk220FirmwareUpdate,
                        public ::testing::WithParamInterface<FrmFailure> {};

// A hundred bytes are a multiple of four and fit in one piece, so there is exactly one bulk write
// to fail. The exact request count shows that nothing is sent after the broken step, not even the
// finishing request.
TEST_P(Rk220FrmFailure, StopsAtTheFailedStepWith4) {
    const auto& c = GetParam();
    auto& fw = OpenRk220();
    if (c.op == sim::Op::Write)
        FailWrite();
    else
        FailNth(c.code, c.in, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", Bytes(100, 0x5A)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().size(), c.requests_seen);
    EXPECT_EQ(fw.state.memory.finished_updates, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, Rk220FrmFailure,
    ::testing::Values(FrmFailure{"length", sim::Op::Control, 0xC1, false, 1},
                      FrmFailure{"address", sim::Op::Control, 0x91, false, 2},
                      FrmFailure{"begin_write", sim::Op::Control, 0x92, false, 3},
                      FrmFailure{"bulk_write", sim::Op::Write, 0, false, 3},
                      FrmFailure{"data_length", sim::Op::Control, 0xB1, false, 4},
                      FrmFailure{"program", sim::Op::Control, 0x97, false, 5},
                      FrmFailure{"confirmation", sim::Op::Control, 0xC2, true, 6}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- the choice and unusable files ---------------------------------------------------------------

TEST_F(Rk220FirmwareUpdate, PathNamingBothKindsRunsTheFrmUpdate) {
    // The four-byte file is far too short for an ".rbn" image, so success already shows which path
    // ran. The opening 0xC1 with length 4 confirms it, wherever ".frm" stands in the name.
    OpenRk220();
    for (const char* name : {"a.rbn.frm", "a.frm.rbn"}) {
        SCOPED_TRACE(name);
        // Without this, front() would still return the first name's opening request on the second
        // round.
        bus.clear_transcript();
        EXPECT_EQ(VQ_FirmwareUpdate(File(name, {1, 2, 3, 4}).c_str()), TOLMARIX_OK);
        EXPECT_EQ(Seen().front(), Out(0xC1, 4, 0));
    }
}

TEST_F(Rk220FirmwareUpdate, UnusableFilesAnswer9WithNothingSent) {
    // The device is open throughout, so the refusals below come from the file and not from a
    // closed device.
    OpenRk220();
    const struct {
        const char* name;
        Bytes bytes;
        bool create;
    } cases[] = {
        {"NEW.FRM", {1, 2, 3, 4}, true},          // capitals name no kind
        {"new.bin", {1, 2, 3, 4}, true},          // no kind at all
        {"new.vqz", Bytes(20, 1), true},          // a kind this scanner does not take
        {"missing.frm", {}, false},               // does not open
        {"missing.rbn", {}, false},
        {"empty.frm", {}, true},                  // nothing to program
        {"short.rbn", Bytes(kImageEnd - 256, 1), true},  // the data area would not fit
        {"empty.rbn", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that is not created passes its bare name, which is looked up in the working
        // directory and not in the test's temporary one.
        const std::string path = c.create ? File(c.name, c.bytes) : c.name;
        EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_FIRMWARE_FILE);
    }
    EXPECT_EQ(VQ_FirmwareUpdate(nullptr), TOLMARIX_FIRMWARE_FILE);
    // The transcript is not cleared between cases, so this one check catches a request sent by any
    // of them.
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_TRUE(bus.events(sim::Op::Write).empty());
}

TEST_F(Rk220FirmwareUpdate, NeedsNoScannerOnButAnOpenDevice) {
    OpenRk220();
    ASSERT_EQ(g_scannerOn, 0);
    const std::string path = File("new.frm", {1, 2, 3, 4});
    EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_OK);
    // The file is still valid here. The changed answer therefore comes from the closed device
    // alone.
    VQ_DeviceClose();
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), IsEmpty());
}

// ---- ".rbn" ------------------------------------------------------------------------------------

TEST_F(Rk220FirmwareUpdate, RbnImageKeepsTheDevicesDataArea) {
    auto& fw = OpenRk220();
    // Seeding has to follow the opening, since it writes into the open scanner's flash, and
    // precede the update, which reads the area back.
    const Bytes area = SeedDataArea();
    const Bytes image = RandomBytes(kImageEnd, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);

    Bytes expected = image;
    // Everything from 0x50000 up to 0xA0000 must come from the device; below that the file's bytes
    // stand.
    std::copy(area.begin(), area.end(), expected.begin() + kDataAreaAddress);
    // Addresses and lengths travel low half in value, high half in index, so 0x0000 and 0x0005
    // make 0x50000. The first 0x43 checks the area read back, the second the merged image of
    // 0xA0000 bytes in the buffer. The erase, 0x94, comes only after both, because from then on
    // the flash no longer holds the data area.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0005), Out(0xB4, 0x0000, 0x0005),
                                    Out(0x9A, 0x0000, 0x0005), In(0x43, 4, 0x0000, 0x0005),
                                    Out(0x91, 0, 0), Out(0x92, 0x0000, 0x000A),
                                    In(0x43, 4, 0x0000, 0x000A), Out(0x94),
                                    Out(0x97, 0x0000, 0x000A), Out(0x98)));
    EXPECT_THAT(ReadLengths(), ElementsAre(kDataAreaBytes));  // the area in one read
    EXPECT_EQ(Flash(0, kImageEnd), expected);
    EXPECT_EQ(fw.state.memory.erases, 1);
    EXPECT_EQ(fw.state.memory.finished_updates, 1);
}

TEST_F(Rk220FirmwareUpdate, RbnImageEndingInsideABlockIsPaddedWithErasedBytes) {
    auto& fw = OpenRk220();
    // Zeroed flash means that any 0xFF found afterwards was put there by the update and was not
    // left over from the start.
    fw.state.memory.flash.assign(fw.state.memory.flash.size(), 0x00);
    const Bytes image = RandomBytes(kImageEnd + 5, 2);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);
    EXPECT_EQ(Seen().back(), Out(0x98));
    // These five bytes lie past the data area, so they come from the file and are not replaced by
    // device bytes.
    EXPECT_EQ(Flash(kImageEnd, 5), Bytes(image.begin() + kImageEnd, image.end()));
    EXPECT_EQ(Flash(kImageEnd + 5, 251), Bytes(251, 0xFF));
    // The image is rounded up to a multiple of 256, so 5 extra bytes become 256. The buffer's size
    // shows that the padding was sent along with the image.
    EXPECT_EQ(fw.state.memory.buffer[0].size(), kImageEnd + 256);
}

TEST_F(Rk220FirmwareUpdate, RbnReadBackIsTriedFiveTimes) {
    // Four damaged checksums leave the fifth attempt good; five use up the attempts and end the
    // update.
    struct {
        int damaged;
        int answer;
    } cases[] = {{4, TOLMARIX_OK}, {5, TOLMARIX_DEVICE_ERROR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        auto& fw = OpenRk220();
        const Bytes area = SeedDataArea();
        fw.state.memory.damaged_checksums = c.damaged;
        EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", RandomBytes(kImageEnd, 3)).c_str()), c.answer);
        const auto seen = Seen();
        // Both rows expect 5: min(4 + 1, 5) when the last attempt succeeds and min(5 + 1, 5) when
        // no sixth is made.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), Out(0x9A, 0x0000, 0x0005)),
                  std::min(c.damaged + 1, 5));
        if (c.answer != TOLMARIX_OK) {
            // Nothing of the image went to the device, and its flash is as it was.
            EXPECT_EQ(seen.back(), In(0x43, 4, 0x0000, 0x0005));
            EXPECT_TRUE(bus.events(sim::Op::Write).empty());
            EXPECT_EQ(fw.state.memory.erases, 0);
            EXPECT_EQ(Flash(kDataAreaAddress, kDataAreaBytes), area);
        }
    }
}

TEST_F(Rk220FirmwareUpdate, RbnWriteThatNeverMatchesLeavesTheFlashUnerased) {
    auto& fw = OpenRk220();
    // A copy of the whole image range, compared at the end to show that failed buffer writes leave
    // the flash alone.
    const Bytes before = Flash(0, kImageEnd);
    // The read-back matches at once; the five writes all come back damaged.
    sim::FirmwareState& state = fw.state;
    const std::string path = File("full.rbn", RandomBytes(kImageEnd, 4));
    // Replaces the device's checksum reply. The state is captured by reference so that the buffer
    // is seen as it stands at each request, and the call counter lives in the stored handler,
    // hence mutable.
    fw.on_in(0x43, [&state, calls = 0](const sim::Request& r, std::span<uint8_t> reply,
                                       uint32_t& moved) mutable {
        // The length has 30 bits: 16 from value and the low 14 of index. The top two bits of index
        // select the buffer. Value 0 and index 0x000A ask for 0xA0000 bytes of buffer 0.
        const uint32_t count = r.value | (r.index & 0x3FFFu) << 16;
        const auto& b = state.memory.buffer[r.index >> 14];
        // Zeros stand in for whatever the buffer lacks when it is shorter than the requested
        // count.
        Bytes bytes(count, 0);
        std::copy_n(b.begin(), std::min<size_t>(count, b.size()), bytes.begin());
        uint32_t c = sim::CommandSetFirmware::BufferChecksum(bytes);
        // The first call is the read-back check and answers truthfully. Each later one has a bit
        // flipped, so no write of the image can match.
        if (calls++ > 0) c ^= 0x80;
        for (int i = 0; i < 4; ++i) reply[i] = static_cast<uint8_t>(c >> (8 * i));
        moved = 4;
        return true;
    });
    EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_DEVICE_ERROR);
    const auto seen = Seen();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), Out(0x92, 0x0000, 0x000A)), 5);
    EXPECT_EQ(seen.back(), In(0x43, 4, 0x0000, 0x000A));
    EXPECT_EQ(fw.state.memory.erases, 0);
    EXPECT_EQ(Flash(0, kImageEnd), before);
}

TEST_F(Rk220FirmwareUpdate, RbnProgrammingThatFailsAfterTheEraseAnswers4) {
    auto& fw = OpenRk220();
    // The ".rbn" sequence reaches 0x97 only after the erase, so this failure lands when the old
    // contents are already gone.
    FailNth(0x97, false, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", RandomBytes(kImageEnd, 6)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().back(), Out(0x97, 0x0000, 0x000A));
    EXPECT_EQ(fw.state.memory.erases, 1);  // nothing is undone: the flash stays erased
    EXPECT_EQ(fw.state.memory.finished_updates, 0);
}

TEST_F(Rk220FirmwareUpdate, RbnStopsAtAFailedReadBackTransfer) {
    OpenRk220();
    sim::Fault fault;
    fault.match.op = sim::Op::Read;
    bus.inject(fault);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", RandomBytes(kImageEnd, 7)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    // The bulk read follows 0x9A, so when it fails the checksum request 0x43 is not sent.
    EXPECT_EQ(Seen().back(), Out(0x9A, 0x0000, 0x0005));
}

// ---- ".vqz", for the drivers that take it ---------------------------------------------------------

class VqzUpdate : public Rk220FirmwareUpdate {
protected:
    // The RK220's own settings answer a ".vqz" path with a file error, so this copy switches the
    // kind on and accepts versions 0xE400 to 0xE5FF. It must be handed to the shared routine
    // directly.
    shared::FirmwareUpdateVariant Variant() const {
        shared::FirmwareUpdateVariant v = rk220::kRk220FirmwareUpdate;
        v.takes_vqz = true;
        v.vqz_first_version = 0xE400;
        v.vqz_last_version = 0xE5FF;
        return v;
    }
    // Builds payload, four version digits and four check bytes. Each digit byte holds one
    // hexadecimal digit, so {0xE, 5, 0, 0xB} is version 0xE50B.
    std::string Vqz(Bytes payload, std::array<uint8_t, 4> digits, bool good_check = true) {
        Bytes file = std::move(payload);
        file.insert(file.end(), digits.begin(), digits.end());
        uint32_t x = 0;
        // Only whole words count. A 6-byte payload with its digits makes 10 bytes, of which the
        // last two stay outside the check.
        for (size_t at = 0; at + 4 <= file.size(); at += 4) x ^= testing::Le32At(file, at);
        if (!good_check) x ^= 1;
        // The check word is stored high byte first, although the words it is made from are read
        // low byte first.
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(x >> shift));
        return File("new.vqz", file);
    }
};

TEST_F(VqzUpdate, VersionIsTestedBeforeTheCheckWordAndBothBeforeAnythingIsSent) {
    OpenRk220();
    const auto v = Variant();
    // Version 0xF001 lies above the range. It gives the same answer with a good and a bad check
    // word, which shows that the version is judged first. The third file has a version in range,
    // so its bad check word decides.
    EXPECT_EQ(shared::UpdateFirmware(v, Vqz(Bytes(8, 1), {0xF, 0, 0, 1}).c_str()),
              TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(shared::UpdateFirmware(v, Vqz(Bytes(8, 1), {0xF, 0, 0, 1}, false).c_str()),
              TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(shared::UpdateFirmware(v, Vqz(Bytes(8, 1), {0xE, 5, 0, 0xB}, false).c_str()),
              TOLMARIX_FAILURE);
    // Eight bytes are just the digits and the check word, with no payload left to program.
    EXPECT_EQ(shared::UpdateFirmware(v, File("tiny.vqz", Bytes(8, 0)).c_str()),
              TOLMARIX_FIRMWARE_FILE);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(VqzUpdate, PayloadIsWrittenAsAFrmImageCompletedByTheTrailer) {
    auto& fw = OpenRk220();
    // The six payload bytes are filled to eight with the first two digits, 0x0E and 0x05, where a
    // ".frm" image would get 0xFF. The announced length stays 6.
    EXPECT_EQ(shared::UpdateFirmware(Variant(), Vqz({1, 2, 3, 4, 5, 6}, {0xE, 5, 0, 0xB}).c_str()),
              TOLMARIX_OK);
    // The second word is bytes 5, 6, 0x0E, 0x05 read low byte first. The XOR is 0x010D0404, the
    // same word that the file's trailer holds.
    const uint32_t x = 0x04030201u ^ 0x050E0605u;
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 6, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    In(0xC2, 4, x & 0xFFFF, x >> 16), Out(0x98)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 6, 0x0E, 0x05}));
    EXPECT_EQ(fw.state.memory.finished_updates, 1);
}

}  // namespace
}  // namespace tolmarix
