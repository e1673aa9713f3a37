// The RK350's firmware update through VQ_FirmwareUpdate: the kind the path names, the requests
// and data each kind sends, the flash it leaves, the ".vqz" version range of the RK350, and the
// files and device answers that stop an update.
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "device/device_memory.h"
#include "drivers/rk350/rk350_firmware_update.h"
#include "drivers/rk350/rk350_requests.h"
#include "support/firmware_files.h"
#include "support/test_bytes.h"
#include "tests/drivers/rk350/rk350_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using testing::In;
using testing::Out;
using testing::Strings;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kImageEnd = kDataAreaAddress + kDataAreaBytes;

uint32_t WordXor(const Bytes& b, size_t words) {
    uint32_t x = 0;
    for (size_t i = 0; i < words * 4; i += 4)
        x ^= b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24;
    return x;
}

using testing::VqzFile;

class Rk350FirmwareUpdate : public testing::Rk350Test {
protected:
    std::string File(const std::string& name, const Bytes& bytes) { return files_.File(name, bytes); }
    Bytes Written() const {
        Bytes out;
        for (const auto& e : bus.events(sim::Op::Write)) out.insert(out.end(), e.data.begin(), e.data.end());
        return out;
    }
    Bytes Flash(uint32_t at, uint32_t n) { return testing::FlashBytes(memory(), at, n); }
    sim::DeviceMemory& memory() { return scanner().state.memory; }

private:
    testing::FirmwareFiles files_;
};

// The image goes out padded with 0xFF to whole words; the first request carries the file's own
// size, the buffer requests the padded one, and the device confirms the XOR of the padded words.
TEST_F(Rk350FirmwareUpdate, FrmImageIsPaddedToWholeWordsAndProvenByItsXor) {
    OpenRk350();
    const Bytes file = {1, 2, 3, 4, 5};
    const Bytes padded = {1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF};
    const uint32_t x = WordXor(padded, 2);
    EXPECT_EQ(VQ_FirmwareUpdate(File("fw.frm", file).c_str()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 5, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    In(0xC2, 4, static_cast<uint16_t>(x), static_cast<uint16_t>(x >> 16)),
                                    Out(0x98)));
    EXPECT_EQ(Written(), padded);
    EXPECT_EQ(Flash(kFirmwareAddress, 8), padded);
    EXPECT_EQ(memory().finished_updates, 1);
}

struct VqzCase {
    const char* name;
    std::array<uint8_t, 4> digits;
    bool right_check;
    int result;
};

void PrintTo(const VqzCase& c, std::ostream* os) { *os << c.name; }

class Rk350VqzVersion : public Rk350FirmwareUpdate,
                        public ::testing::WithParamInterface<VqzCase> {};

// Only version words 0xF000 to 0xF1FF are the RK350's; the range is tested before the check
// word, and neither test lets anything reach the device.
TEST_P(Rk350VqzVersion, RangeFirstThenCheckWord) {
    const VqzCase& c = GetParam();
    OpenRk350();
    const Bytes payload = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes file = c.right_check ? VqzFile(payload, c.digits) : VqzFile(payload, c.digits, 0xBAD);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.vqz", file).c_str()), c.result);
    if (c.result == TOLMARIX_OK) {
        EXPECT_EQ(Flash(kFirmwareAddress, 8), payload);
        EXPECT_EQ(memory().firmware_length, 8u);
        EXPECT_EQ(memory().finished_updates, 1);
    } else {
        EXPECT_THAT(Seen(), IsEmpty());
        EXPECT_EQ(Flash(kFirmwareAddress, 8), Bytes(8, 0xFF));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Digits, Rk350VqzVersion,
    ::testing::Values(VqzCase{"F000", {0xF, 0, 0, 0}, true, TOLMARIX_OK},
                      VqzCase{"F1FF", {0xF, 1, 0xF, 0xF}, true, TOLMARIX_OK},
                      VqzCase{"F113", {0xF, 1, 1, 3}, true, TOLMARIX_OK},
                      VqzCase{"EFFF", {0xE, 0xF, 0xF, 0xF}, true, TOLMARIX_NOT_SUPPORTED},
                      VqzCase{"F200", {0xF, 2, 0, 0}, true, TOLMARIX_NOT_SUPPORTED},
                      VqzCase{"E500", {0xE, 5, 0, 0}, true, TOLMARIX_NOT_SUPPORTED},
                      VqzCase{"F200BadCheck", {0xF, 2, 0, 0}, false, TOLMARIX_NOT_SUPPORTED},
                      VqzCase{"F000BadCheck", {0xF, 0, 0, 0}, false, TOLMARIX_FAILURE},
                      VqzCase{"F1FFBadCheck", {0xF, 1, 0xF, 0xF}, false, TOLMARIX_FAILURE}),
    [](const auto& info) { return std::string(info.param.name); });

// A payload of 5 bytes: 0xC1 carries 5, and its last word is completed with the first three
// version digits that follow it in the file.
TEST_F(Rk350FirmwareUpdate, VqzPayloadsLastWordIsCompletedWithTheTrailer) {
    OpenRk350();
    const Bytes file = VqzFile({1, 2, 3, 4, 5}, {0xF, 1, 1, 3});
    EXPECT_EQ(VQ_FirmwareUpdate(File("five.vqz", file).c_str()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), Contains(Out(0xC1, 5, 0)));
    EXPECT_THAT(Seen(), Contains(Out(0x97, 8, 0)));
    EXPECT_EQ(Written(), (Bytes{1, 2, 3, 4, 5, 0xF, 1, 1}));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0xF, 1, 1}));
}

// Files that cannot be an update answer 9 with nothing sent: an empty ".frm" would have the
// device confirm an update that programmed nothing.
TEST_F(Rk350FirmwareUpdate, UnusableFilesSendNothing) {
    OpenRk350();
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"empty.frm", {}},
        {"short.vqz", {0xF, 1, 1, 3, 0, 0, 0}},
        {"trailer-only.vqz", VqzFile({}, {0xF, 1, 1, 3})},
        {"short.rbn", Bytes(kImageEnd - 256, 0x11)},
        {"fw.FRM", {1, 2, 3, 4}},
        {"fw.bin", {1, 2, 3, 4}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(VQ_FirmwareUpdate(File(f.name, f.bytes).c_str()), TOLMARIX_FIRMWARE_FILE);
    }
    EXPECT_EQ(VQ_FirmwareUpdate(File("x", {}).append(".missing.frm").c_str()),
              TOLMARIX_FIRMWARE_FILE);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_EQ(memory().programs, 0);
}

// ".frm" is looked for first, anywhere in the path.
TEST_F(Rk350FirmwareUpdate, FrmAnywhereInThePathWinsOverRbn) {
    OpenRk350();
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.rbn.frm", {9, 9, 9, 9}).c_str()), TOLMARIX_OK);
    EXPECT_EQ(Flash(kFirmwareAddress, 4), (Bytes{9, 9, 9, 9}));
    EXPECT_EQ(memory().erases, 0);
}

struct StepFailure {
    const char* name;
    uint8_t code;
    bool in;
};

void PrintTo(const StepFailure& c, std::ostream* os) { *os << c.name; }

class Rk350FrmStepFailure : public Rk350FirmwareUpdate,
                            public ::testing::WithParamInterface<StepFailure> {};

// Any failed request stops the update with 4 and it is never finished.
TEST_P(Rk350FrmStepFailure, StopsTheUpdateWithoutFinishing) {
    OpenRk350();
    FailRequest(GetParam().code, GetParam().in);
    EXPECT_EQ(VQ_FirmwareUpdate(File("fw.frm", {1, 2, 3, 4, 5, 6, 7, 8}).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), Not(Contains(Out(0x98))));
    EXPECT_EQ(memory().finished_updates, 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, Rk350FrmStepFailure,
                         ::testing::Values(StepFailure{"Length", 0xC1, false},
                                           StepFailure{"Address", 0x91, false},
                                           StepFailure{"BeginWrite", 0x92, false},
                                           StepFailure{"DataLength", 0xB1, false},
                                           StepFailure{"Program", 0x97, false},
                                           StepFailure{"Confirm", 0xC2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk350FirmwareUpdate, FailedBulkWriteStopsTheUpdate) {
    OpenRk350();
    sim::Fault fault;
    fault.match.op = sim::Op::Write;
    bus.inject(fault);
    EXPECT_EQ(VQ_FirmwareUpdate(File("fw.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), Not(Contains(StartsWith("OUT B1"))));
}

// The device programs before it confirms: a refused XOR word answers 4, the flash already holds
// the image, and the update is not finished.
TEST_F(Rk350FirmwareUpdate, RefusedXorWordAnswers4AfterTheFlashWasProgrammed) {
    OpenRk350();
    memory().confirmation = 2;
    EXPECT_EQ(VQ_FirmwareUpdate(File("fw.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(memory().programs, 1);
    EXPECT_EQ(Flash(kFirmwareAddress, 4), (Bytes{1, 2, 3, 4}));
    EXPECT_THAT(Seen(), Not(Contains(Out(0x98))));
}

// A whole image: the device's data area comes back (one read of 0x50000 bytes), takes the
// place of the file's bytes there, and the flash is erased only after the device confirmed the
// whole image in its buffer. The image's last block is filled with 0xFF.
TEST_F(Rk350FirmwareUpdate, RbnKeepsTheDevicesDataArea) {
    OpenRk350();
    const Bytes image = testing::RandomBytes(kImageEnd + 100, 3);
    const Bytes area = testing::RandomBytes(kDataAreaBytes, 4);
    std::copy(area.begin(), area.end(), memory().flash.begin() + kDataAreaAddress);

    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);
    constexpr uint32_t kPadded = kImageEnd + 256;
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 5), Out(0xB4, 0, 5), Out(0x9A, 0, 5),
                                    In(0x43, 4, 0, 5), Out(0x91, 0, 0),
                                    Out(0x92, kPadded & 0xFFFF, kPadded >> 16),
                                    In(0x43, 4, kPadded & 0xFFFF, kPadded >> 16), Out(0x94),
                                    Out(0x97, kPadded & 0xFFFF, kPadded >> 16), Out(0x98)));
    const auto reads = bus.events(sim::Op::Read);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].length, kDataAreaBytes);
    EXPECT_EQ(Flash(0, kDataAreaAddress), Bytes(image.begin(), image.begin() + kDataAreaAddress));
    EXPECT_EQ(Flash(kDataAreaAddress, kDataAreaBytes), area);
    EXPECT_EQ(Flash(kImageEnd, 100), Bytes(image.begin() + kImageEnd, image.end()));
    EXPECT_EQ(Flash(kImageEnd + 100, 156), Bytes(156, 0xFF));
}

// The read-back is tried five times; when the checksums never agree nothing of the image is
// sent and the flash is not erased.
TEST_F(Rk350FirmwareUpdate, RbnReadBackThatNeverMatchesAnswers4BeforeTheImage) {
    OpenRk350();
    memory().damaged_checksums = 5;
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", Bytes(kImageEnd, 0x22)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(RequestsOf(0x9A, false).size(), 5u);
    EXPECT_THAT(Seen(), Not(Contains(StartsWith("OUT 92"))));
    EXPECT_EQ(memory().erases, 0);
}

// A closed link: the export answers 4 by itself; the driver's own update answers 4 once the
// file has passed its tests and, with the log switch on, says why.
TEST_F(Rk350FirmwareUpdate, ClosedLinkAnswers4AndLogsTheUpdatesName) {
    OpenRk350();
    const std::string frm = File("fw.frm", {1, 2, 3, 4});
    const std::string vqz = File("fw.vqz", VqzFile({1, 2, 3, 4}, {0xF, 1, 0, 0}));
    const std::string other = File("fw.vqz2.vqz", VqzFile({1, 2, 3, 4}, {0xF, 2, 0, 0}));
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(frm.c_str()), TOLMARIX_DEVICE_ERROR);

    rk350::RK350_LogOn(driver());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(rk350::A4_FirmwareUpdate2(frm.c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(rk350::A4_FirmwareUpdate1(vqz.c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(rk350::A4_FirmwareUpdate1(other.c_str()), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "A4_FirmwareUpdate2 : make sure that device is opended.\n"
              "A4_FirmwareUpdate1 : make sure that device is opended.\n");
    EXPECT_THAT(Seen(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix
