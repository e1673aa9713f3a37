// The A6's firmware update: the PTW5 family's ".frm" and ".rbn" updates on versioned firmware
// (major byte 0xD0 or above), and on older firmware a whole flash image that keeps the device's
// two areas at 0x50000 and 0x70000.
#include <algorithm>

#include "device/device_memory.h"
#include "drivers/a6/a6_firmware.h"
#include "drivers/a6_firmware_print/a6_device_memory_fixture.h"

namespace tolmarix {
namespace {

using testing::Bytes;
using ::testing::ElementsAre;
using testing::In;
using ::testing::IsEmpty;
using testing::Out;
using testing::RandomBytes;

// Runs the update on files made for each test and checks both the requests the device received and
// what its flash holds afterwards. The driver's firmware_major selects the procedure: the
// fixture's open leaves it versioned, and Unversioned lowers it before the call. Seed plants known
// contents in an area that must survive, and the failure table breaks the older procedure at one
// step after another. The last test leaves the update aside and calls the flash write and read
// directly.
constexpr uint32_t kAreaBytes = 0x10000;
constexpr uint32_t kKeepImageEnd = 0x80000;  // the end of the second kept area

class A6FirmwareUpdate : public testing::A6DeviceMemoryTest {
protected:
    // Firmware older than the versioned line, as an open would have found it.
    void Unversioned() { driver().firmware_major = 0x53; }
    // Writes straight into the simulated flash, so no request shows up in Seen. The flash must
    // already reach at + 0x10000, because the copy doesn't enlarge it. Different seeds let a test
    // notice if the two areas were exchanged.
    Bytes Seed(uint32_t at, uint32_t seed) {
        Bytes area = RandomBytes(kAreaBytes, seed);
        std::copy(area.begin(), area.end(), device().memory.flash.begin() + at);
        return area;
    }
};

TEST_F(A6FirmwareUpdate, VersionedFirmwareTakesTheFamilysFrmUpdate) {
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4, 5}).c_str()), TOLMARIX_OK);
    // The checksum is the XOR of the padded file's little-endian 32-bit words. The five bytes
    // become 01 02 03 04 and 05 FF FF FF, which gives 0xFBFCFD04, sent as 0xFD04 and then 0xFBFC.
    // Only request 0xC1 carries the unpadded length 5; the others use 8.
    const uint32_t x = 0x04030201u ^ 0xFFFFFF05u;
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 5, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    In(0xC2, 4, x & 0xFFFF, x >> 16), Out(0x98)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF}));
}

TEST_F(A6FirmwareUpdate, VersionedFirmwareKeepsTheWholeDataAreaOfAnRbn) {
    const Bytes image = RandomBytes(kDataAreaAddress + kDataAreaBytes, 4);
    Bytes area(kDataAreaBytes);
    // The copy must be taken before the update, since it stands for what the device held and has
    // to replace the image's own bytes in the expected flash.
    std::copy_n(device().memory.flash.begin() + kDataAreaAddress, kDataAreaBytes, area.begin());
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);
    EXPECT_EQ(Seen().front(), Out(0x91, 0x0000, 0x0005));
    EXPECT_EQ(Seen().at(1), Out(0xB4, 0x0000, 0x0005));  // 0x50000 bytes read back
    Bytes expected = image;
    std::copy(area.begin(), area.end(), expected.begin() + kDataAreaAddress);
    EXPECT_EQ(Flash(0, static_cast<uint32_t>(image.size())), expected);
}

// The name a.frm.rbn shows that .frm decides even when the name ends in .rbn. These files, apart
// from new.frm, are long enough for a whole image, so the name alone causes the refusal.
TEST_F(A6FirmwareUpdate, OlderFirmwareRefusesFrmWith7AndFilesOfNoKindWith9) {
    Unversioned();
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.frm.rbn", Bytes(kKeepImageEnd, 1)).c_str()),
              TOLMARIX_NOT_SUPPORTED);
    // A file that does not name a flash image is never written as one.
    EXPECT_EQ(VQ_FirmwareUpdate(File("notes.txt", Bytes(kKeepImageEnd, 1)).c_str()),
              TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(VQ_FirmwareUpdate(nullptr), TOLMARIX_FIRMWARE_FILE);
    EXPECT_THAT(Seen(), IsEmpty());
}

// Both areas have to be read back before request 0x94 erases the flash, as afterwards the host
// holds the only copy. Each is loaded, read and compared by checksum, and the assembled image is
// also checked with 0x43 before the erase.
TEST_F(A6FirmwareUpdate, OlderFirmwareWritesTheWholeImageWithTheTwoAreasKept) {
    Unversioned();
    const Bytes first = Seed(0x50000, 11), second = Seed(0x70000, 12);
    const Bytes image = RandomBytes(kKeepImageEnd + 5, 13);
    EXPECT_EQ(VQ_FirmwareUpdate(File("old.rbn", image).c_str()), TOLMARIX_OK);

    // The length is rounded up to a multiple of 256 and the gap filled with 0xFF: 0x80005 becomes
    // 0x80100, which the requests carry as 0x0100 and 0x0008.
    const uint32_t padded = kKeepImageEnd + 256;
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
    EXPECT_EQ(device().memory.erases, 1);
    EXPECT_EQ(device().memory.finished_updates, 1);
}

// The length counts after rounding up to 256. 0x7FF00 is already a multiple and stays short of
// 0x80000, while 0x7FF01 is rounded up to exactly 0x80000 and passes. A missing file gets the same
// answer as an unsuitable one.
TEST_F(A6FirmwareUpdate, OlderFirmwareRefusesAnImageThatDoesNotCoverTheKeptAreas) {
    Unversioned();
    EXPECT_EQ(VQ_FirmwareUpdate(File("short.rbn", Bytes(kKeepImageEnd - 256, 1)).c_str()),
              TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(VQ_FirmwareUpdate(File("empty.rbn", {}).c_str()), TOLMARIX_FIRMWARE_FILE);
    EXPECT_EQ(VQ_FirmwareUpdate(dir.file("missing.rbn").c_str()), TOLMARIX_FIRMWARE_FILE);
    EXPECT_THAT(Seen(), IsEmpty());
    // The image just reaching the end of the second area is taken.
    EXPECT_EQ(VQ_FirmwareUpdate(File("exact.rbn", Bytes(kKeepImageEnd - 255, 1)).c_str()),
              TOLMARIX_OK);
}

TEST_F(A6FirmwareUpdate, NeedsTheScannerSwitchedOn) {
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    // One major byte from each side of 0xD0, so that both procedures are shown to check the switch
    // before they send anything.
    for (uint8_t major : {0xD1, 0x53}) {
        driver().firmware_major = major;
        EXPECT_EQ(VQ_FirmwareUpdate(File("old.rbn", Bytes(kKeepImageEnd, 1)).c_str()),
                  TOLMARIX_SCANNER_OFF);
    }
    EXPECT_THAT(Seen(), IsEmpty());
}

// nth counts the requests with this code from the start of the update, and times says how many
// fail in a row. Request 0x91 is sent for the first area, the second area and the image, so nth 3
// hits the image's address. The checksum and the image write fail five times running, which is
// enough to end the update.
struct KeepFailure {
    const char* what;
    uint8_t code;
    bool in;
    int nth, times;
    bool erased;  // the flash was erased before the failure
};

void PrintTo(const KeepFailure& c, std::ostream* os) { *os << c.what; }

class A6KeepAreasFailure : public A6FirmwareUpdate,
                           public ::testing::WithParamInterface<KeepFailure> {};

TEST_P(A6KeepAreasFailure, AnswersWith4AndFinishesNothing) {
    const auto& c = GetParam();
    Unversioned();
    const Bytes before = Flash(0, kKeepImageEnd);
    FailNth(c.code, c.in, c.nth, c.times);
    EXPECT_EQ(VQ_FirmwareUpdate(File("old.rbn", RandomBytes(kKeepImageEnd, 5)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(device().memory.finished_updates, 0);
    EXPECT_EQ(device().memory.erases, c.erased ? 1 : 0);
    // Once the erase has gone through, the old contents are lost and there is nothing left to
    // compare. Up to then a failure must leave each byte as it was.
    if (!c.erased) {
        EXPECT_EQ(Flash(0, kKeepImageEnd), before);
    }
}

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
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(A6FirmwareUpdate, FlashWriteAndReadAnswer0Or4) {
    const Bytes data = RandomBytes(64, 7);
    EXPECT_EQ(a6::A6_KM_FlashWrite(data.data(), 0x60000, 64), TOLMARIX_OK);
    EXPECT_EQ(Flash(0x60000, 64), data);
    Bytes back(64);
    EXPECT_EQ(a6::A6_KM_FlashRead(back.data(), 0x60000, 64), TOLMARIX_OK);
    EXPECT_EQ(back, data);
    FailNth(0x91, false, 1);
    EXPECT_EQ(a6::A6_KM_FlashWrite(data.data(), 0x60000, 64), TOLMARIX_DEVICE_ERROR);
    FailNth(0x91, false, 1);
    EXPECT_EQ(a6::A6_KM_FlashRead(back.data(), 0x60000, 64), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
