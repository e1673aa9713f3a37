// Each model's own part of the firmware update, beside the shared cases: the RK220's update
// with no scanner on, the shared update taking ".vqz" for a variant that asks for it, the
// RK220K's USB check option around the update, the RK370XE's search for the scanner before the
// read-back, the PTW5's single kinds, the A6's whole-image update on older firmware, and the
// LV800's image read before the read-back.
#include <algorithm>
#include <filesystem>

#include "core/connection_state.h"
#include "drivers/a6/a6_state.h"
#include "drivers/firmware_update/firmware_update_fixture.h"
#include "drivers/ptw5/ptw5_firmware.h"
#include "drivers/rk220/rk220_firmware_update.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk370xe/rk370xe_firmware_update.h"
#include "drivers/shared/firmware_update.h"
#include "sim/rk220k/rk220k_scanner.h"

namespace tolmarix::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

using FirmwareUpdateQuirk = FirmwareUpdateTest;

// ---- RK220 -------------------------------------------------------------------------------------

TEST_F(FirmwareUpdateQuirk, Rk220NeedsNoScannerOnButAnOpenDevice) {
    Open(kRk220);
    // The precondition has to hold for the test to mean anything: were the scanner on, the update
    // below would pass without showing that an open device is enough.
    ASSERT_EQ(g_scannerOn, 0);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_OK);
}

// The shared update given the RK220's variant made to take ".vqz" files.
shared::FirmwareUpdateVariant Rk220WithVqz() {
    // The variant is copied before it is changed, so kRk220FirmwareUpdate itself keeps its own
    // settings for the other tests.
    shared::FirmwareUpdateVariant v = rk220::kRk220FirmwareUpdate;
    v.takes_vqz = true;
    v.vqz_first_version = 0xE400;
    v.vqz_last_version = 0xE5FF;
    return v;
}

// The answers show the order of the checks. Version F001 with a right check word and with a wrong
// one both answer TOLMARIX_NOT_SUPPORTED, so the check word has no say once the version is out of
// range.
TEST_F(FirmwareUpdateQuirk, SharedVqzVersionIsTestedBeforeTheCheckWordAndBothBeforeAnythingIsSent) {
    Open(kRk220);
    const auto v = Rk220WithVqz();
    const Bytes payload(8, 1);
    EXPECT_EQ(shared::UpdateFirmware(v, File("new.vqz", VqzFile(payload, {0xF, 0, 0, 1})).c_str()),
              TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(shared::UpdateFirmware(
                  v, File("new.vqz", VqzFile(payload, {0xF, 0, 0, 1}, 0xBAD)).c_str()),
              TOLMARIX_NOT_SUPPORTED);
    // E50B lies between 0xE400 and 0xE5FF, so the wrong check word alone can refuse this file, and
    // the answer changes to TOLMARIX_FAILURE.
    EXPECT_EQ(shared::UpdateFirmware(
                  v, File("new.vqz", VqzFile(payload, {0xE, 5, 0, 0xB}, 0xBAD)).c_str()),
              TOLMARIX_FAILURE);
    // Eight bytes in all are refused as a bad file, an answer distinct from those for a wrong
    // version or check word.
    EXPECT_EQ(shared::UpdateFirmware(v, File("tiny.vqz", Bytes(8, 0)).c_str()),
              TOLMARIX_FIRMWARE_FILE);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(FirmwareUpdateQuirk, SharedVqzPayloadIsWrittenAsAFrmImageCompletedByTheTrailer) {
    Open(kRk220);
    EXPECT_EQ(shared::UpdateFirmware(
                  Rk220WithVqz(), File("new.vqz", VqzFile({1, 2, 3, 4, 5, 6}, {0xE, 5, 0, 0xB}))
                                      .c_str()),
              TOLMARIX_OK);
    // The request carries the payload's own length, 6, while 8 bytes are written. The checksum is
    // the XOR of the little-endian words: 01 02 03 04 gives 0x04030201, and 05 06 completed by the
    // digits 0E 05 gives 0x050E0605, together 0x010D0404.
    EXPECT_EQ(Seen(), FrmRequests(6, 8, 0x04030201u ^ 0x050E0605u));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 6, 0x0E, 0x05}));
    EXPECT_EQ(memory().finished_updates, 1);
}

// ---- RK220K: the USB check option pair goes to 0 around the update -----------------------------

TEST_F(FirmwareUpdateQuirk, Rk220kSetsTheOptionBackAfterAPathOfNoKindToo) {
    Open(kRk220k);
    // Four bytes could not be a whole flash image, so the success shows that this name is taken as
    // ".frm" in spite of the ".rbn" inside it.
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.rbn.frm", {9, 9, 9, 9}).c_str()), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.VQZ", {9, 9, 9, 9}).c_str()), TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.bin", {9, 9, 9, 9}).c_str()), TOLMARIX_FIRMWARE_FILE);
    // Two refused calls leave two pairs of requests: the option goes to 0, 0 and comes back to 0,
    // 5 each time, with no firmware request in between. A refusal that returned early would leave
    // the device at 0, 0.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x30, 0, 0), Out(0x30, 0, 5), Out(0x30, 0, 0),
                                    Out(0x30, 0, 5)));
    EXPECT_THAT(dynamic_cast<sim::Rk220kScanner&>(firmware()).colour.usb_check_option, ElementsAre(0, 5));
}

TEST_F(FirmwareUpdateQuirk, Rk220kOptionPairTheApplicationSetComesBackAfterTheUpdate) {
    Open(kRk220k);
    // The pair 1, 2 differs from the 0, 5 found after a plain open, so restoring a fixed default
    // instead of the application's choice would fail here.
    ASSERT_EQ(VQ_SetUsbCheckOption(1, 2), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_OK);
    const auto seen = Seen();
    EXPECT_EQ(seen.front(), Out(0x30, 0, 0));
    EXPECT_EQ(seen.back(), Out(0x30, 1, 2));
    EXPECT_THAT(dynamic_cast<sim::Rk220kScanner&>(firmware()).colour.usb_check_option, ElementsAre(1, 2));
    // The driver's own copy must still hold 1, 2 as well; the zeros are meant for the device
    // during the update and must not replace the remembered setting.
    EXPECT_THAT(rk220k::g_rk220k.usb_check_option, ElementsAre(1, 2));
}

TEST_F(FirmwareUpdateQuirk, Rk220kSendsNoOptionRequestWithoutTheUsbCheckOrWithTheScannerOff) {
    for (bool check : {false, true}) {
        SCOPED_TRACE(check);
        // The first round has the scanner on but firmware word 0xE50A, without the USB check; the
        // second has 0xE50B, with the check, and switches the scanner off. Each round thus lacks
        // one of the two conditions for sending the option.
        Open(kRk220k, false, check ? 0xE50B : 0xE50A);
        if (check) {
            ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
            bus.clear_transcript();
        }
        EXPECT_EQ(VQ_FirmwareUpdate(File("a.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_OK);
        // The match is on the start of the text, so a request 0x30 with whatever values would fail
        // the test, not just the pair 0, 0.
        EXPECT_THAT(Seen(), Not(Contains(StartsWith("OUT 30"))));
        EXPECT_EQ(memory().finished_updates, 1);
    }
}

// ---- RK370XE ------------------------------------------------------------------------------------

// The read-back searches for the scanner first: gone, it reads nothing and answers 4.
TEST_F(FirmwareUpdateQuirk, Rk370xeReadBackFindsTheScannerGone) {
    Open(kRk370xe);
    // The unplugging happens inside request 0x9A, which begins the read-back. The requests before
    // it have succeeded, so the loss falls just between the start of the read-back and the first
    // pipe read.
    firmware().on_out(0x9A, [this](const sim::Request&) {
        bus.device(0).unplug();
        return true;
    });
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", Bytes(kImageEnd, 0x22)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(bus.events(sim::Op::Read), IsEmpty());
    EXPECT_EQ(memory().erases, 0);
}

// The whole-image update by itself takes any path as a ".rbn" file: a short one answers 9
// before it looks at the link, and logs nothing.
TEST_F(FirmwareUpdateQuirk, Rk370xeWholeImageUpdateOfAShortFileAnswers9) {
    Open(kRk370xe);
    const std::string frm = File("fw.frm", {1, 2, 3, 4});
    // With the device closed, a check of the link made first would give another answer than the
    // one for a bad file.
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    bus.clear_transcript();
    // Logging is switched on before the capture; with it off, an empty output would prove nothing.
    kRk370xe.log_on();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(rk370xe::RK370XE_UpdateFirmwareRbn(frm.c_str()), TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_THAT(Seen(), IsEmpty());
}

// ---- PTW5 ---------------------------------------------------------------------------------------

TEST_F(FirmwareUpdateQuirk, Ptw5UpdatesByThemselvesNeedNoScannerOn) {
    Open(kPtw5);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(ptw5::PTW5_FirmwareUpdateFrm(File("x.frm", {9, 8, 7, 6}).c_str()), TOLMARIX_OK);
    // The flash is looked at before the second update, because the ".rbn" image written next
    // covers the whole flash, this address included.
    EXPECT_EQ(Flash(kFirmwareAddress, 4), (Bytes{9, 8, 7, 6}));
    EXPECT_EQ(ptw5::PTW5_FirmwareUpdateRbn(File("x.rbn", RandomBytes(kImageEnd, 8)).c_str()),
              TOLMARIX_OK);
    EXPECT_EQ(memory().finished_updates, 2);
}

// ---- A6: on firmware older than the versioned line (major byte below 0xD0), a whole flash
// image that keeps the device's two areas at 0x50000 and 0x70000 ---------------------------------

constexpr uint32_t kAreaBytes = 0x10000;
constexpr uint32_t kKeepImageEnd = 0x80000;  // the end of the second kept area

// Opens the A6 as usual, then changes the driver's stored major byte to 0x53, which is below 0xD0,
// so that updates take the older path. The simulated device itself is not told of it.
class A6OlderFirmware : public FirmwareUpdateTest {
protected:
    // Firmware older than the versioned line, as an open would have found it.
    void SetUp() override {
        Open(kA6);
        a6::g_a6.firmware_major = 0x53;
    }
    // Puts 64 KB of repeatable random bytes straight into the simulated flash, without any request
    // on the bus, and returns them for the later comparison. The area must fit in the flash from
    // the given address on.
    Bytes Seed(uint32_t at, uint32_t seed) {
        Bytes area = RandomBytes(kAreaBytes, seed);
        std::copy(area.begin(), area.end(), memory().flash.begin() + at);
        return area;
    }
};

TEST_F(A6OlderFirmware, RefusesFrmWith7AndFilesOfNoKindWith9) {
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_NOT_SUPPORTED);
    // The file is long enough for a whole image and ends in ".rbn", yet the ".frm" inside its name
    // decides the answer.
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.frm.rbn", Bytes(kKeepImageEnd, 1)).c_str()),
              TOLMARIX_NOT_SUPPORTED);
    // A file that does not name a flash image is never written as one.
    EXPECT_EQ(VQ_FirmwareUpdate(File("notes.txt", Bytes(kKeepImageEnd, 1)).c_str()),
              TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(VQ_FirmwareUpdate(nullptr), TOLMARIX_FIRMWARE_FILE);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(A6OlderFirmware, WritesTheWholeImageWithTheTwoAreasKept) {
    const Bytes first = Seed(0x50000, 11), second = Seed(0x70000, 12);
    const Bytes image = RandomBytes(kKeepImageEnd + 5, 13);
    EXPECT_EQ(VQ_FirmwareUpdate(File("old.rbn", image).c_str()), TOLMARIX_OK);

    // The image is 0x80005 bytes long and is filled up to the next block of 256, giving 0x80100.
    // Requests carry this as value 0x0100 and index 0x0008.
    const uint32_t padded = kKeepImageEnd + 256;
    // Both areas are read back first, from 0x50000 and 0x70000, each with address, load, begin
    // read and checksum. The image then goes to the device's buffer, and the erase (0x94) comes
    // after its checksum, so a bad transfer cannot cost the old flash contents.
    EXPECT_THAT(Seen(),
                ElementsAre(Out(0x91, 0x0000, 0x0005), Out(0xB4, 0x0000, 0x0001),
                            Out(0x9A, 0x0000, 0x0001), In(0x43, 4, 0x0000, 0x0001),
                            Out(0x91, 0x0000, 0x0007), Out(0xB4, 0x0000, 0x0001),
                            Out(0x9A, 0x0000, 0x0001), In(0x43, 4, 0x0000, 0x0001),
                            Out(0x91, 0, 0), Out(0x92, padded & 0xFFFF, padded >> 16),
                            In(0x43, 4, padded & 0xFFFF, padded >> 16), Out(0x94),
                            Out(0x97, padded & 0xFFFF, padded >> 16), Out(0x98)));

    Bytes expected = image;
    expected.resize(padded, 0xFF);
    std::copy(first.begin(), first.end(), expected.begin() + 0x50000);
    std::copy(second.begin(), second.end(), expected.begin() + 0x70000);
    EXPECT_EQ(Flash(0, padded), expected);
    EXPECT_EQ(memory().erases, 1);
    EXPECT_EQ(memory().finished_updates, 1);
}

// The length counts after padding. 0x7FF00 bytes are already whole blocks and end one block short
// of 0x80000, so they are refused; 0x7FF01 bytes are padded to exactly 0x80000 and taken.
TEST_F(A6OlderFirmware, RefusesAnImageThatDoesNotCoverTheKeptAreas) {
    EXPECT_EQ(VQ_FirmwareUpdate(File("short.rbn", Bytes(kKeepImageEnd - 256, 1)).c_str()),
              TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(VQ_FirmwareUpdate(File("empty.rbn", {}).c_str()), TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(VQ_FirmwareUpdate(dir.file("missing.rbn").c_str()), TOLMARIX_FIRMWARE_FILE);
    EXPECT_THAT(Seen(), IsEmpty());
    // The image just reaching the end of the second area is taken.
    EXPECT_EQ(VQ_FirmwareUpdate(File("exact.rbn", Bytes(kKeepImageEnd - 255, 1)).c_str()),
              TOLMARIX_OK);
}

// Versioned or not, the A6 needs the scanner switched on.
TEST_F(A6OlderFirmware, NeedsTheScannerSwitchedOn) {
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    // One major byte from each side of 0xD0, with a file long enough for the older path, so the
    // switched-off scanner is what refuses both.
    for (uint8_t major : {0xD1, 0x53}) {
        a6::g_a6.firmware_major = major;
        EXPECT_EQ(VQ_FirmwareUpdate(File("old.rbn", Bytes(kKeepImageEnd, 1)).c_str()),
                  TOLMARIX_SCANNER_OFF);
    }
    EXPECT_THAT(Seen(), IsEmpty());
}

// One failing step: code and in pick the request, nth says which match fails first, and times how
// many fail.
struct KeepFailure {
    const char* name;
    uint8_t code;
    bool in;
    int nth, times;
    bool erased;  // the flash was erased before the failure
};

void PrintTo(const KeepFailure& c, std::ostream* os) { *os << c.name; }

class A6KeepAreasFailure : public A6OlderFirmware,
                           public ::testing::WithParamInterface<KeepFailure> {};

TEST_P(A6KeepAreasFailure, AnswersWith4AndFinishesNothing) {
    const auto& c = GetParam();
    const Bytes before = Flash(0, kKeepImageEnd);
    FailNth(c.code, c.in, c.nth, c.times);
    EXPECT_EQ(VQ_FirmwareUpdate(File("old.rbn", RandomBytes(kKeepImageEnd, 5)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(memory().finished_updates, 0);
    EXPECT_EQ(memory().erases, c.erased ? 1 : 0);
    if (!c.erased) {
        EXPECT_EQ(Flash(0, kKeepImageEnd), before);
    }
}

// The nth match tells apart steps that share a code: the first 0x91 addresses the area at 0x50000,
// the second the one at 0x70000, the third the image. The area checksum and the image write fail
// five times, so that trying again does not help. Only "program" fails with the flash already
// erased.
INSTANTIATE_TEST_SUITE_P(
    EachStep, A6KeepAreasFailure,
    ::testing::Values(KeepFailure{"first_area_address", 0x91, false, 1, 1, false},
                      KeepFailure{"first_area_load", 0xB4, false, 1, 1, false},
                      KeepFailure{"first_area_checksum_five_times", 0x43, true, 1, 5, false},
                      KeepFailure{"second_area_address", 0x91, false, 2, 1, false},
                      KeepFailure{"second_area_load", 0xB4, false, 2, 1, false},
                      KeepFailure{"image_address", 0x91, false, 3, 1, false},
                      KeepFailure{"image_write", 0x92, false, 1, 5, false},
                      KeepFailure{"erase", 0x94, false, 1, 1, false},
                      KeepFailure{"program", 0x97, false, 1, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- LV800 --------------------------------------------------------------------------------------

TEST_F(FirmwareUpdateQuirk, Lv800ImageIsTheFileAsReadBeforeTheReadBackEvenIfTheFileGoesAway) {
    Open(kLv800);
    const Bytes image = RandomBytes(kImageEnd, 11);
    const std::string path = File("full.rbn", image);
    sim::DeviceMemory& m = memory();
    // The hook answers the load request in the simulator's place, so it must fill buffer 0 from
    // the flash itself for the read-back to find the data area there. Removing the file at this
    // point proves that the image was read earlier.
    firmware().on_out(0xB4, [&m, &path](const sim::Request&) {  // the data area loaded
        std::filesystem::remove(path);
        const auto from = m.flash.begin() + kDataAreaAddress;
        m.buffer[0].assign(from, from + kDataAreaBytes);
        return true;
    });
    const Bytes area = Flash(kDataAreaAddress, kDataAreaBytes);
    EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_OK);
    // Confirms that the hook ran; otherwise the update would have succeeded with the file still in
    // place.
    EXPECT_FALSE(std::filesystem::exists(path));
    Bytes expected = image;
    std::copy(area.begin(), area.end(), expected.begin() + kDataAreaAddress);
    EXPECT_EQ(Flash(0, kImageEnd), expected);
}

}  // namespace
}  // namespace tolmarix::testing
