// The LV800N's firmware update: the LV800's ".frm" and ".rbn" updates without ".vqz", every
// failure answered 99, and the data area read back in one read.
#include <algorithm>
#include <random>

#include "device/device_memory.h"
#include "drivers/lv800n/lv800n_firmware_update.h"
#include "tests/drivers/lv800n_firmware_print/lv800n_print_fixture.h"
#include "support/test_bytes.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

// The data area is the tail of a full image, from 0x50000 up to this address. An ".rbn" file must
// reach at least this far, since the device's own data is laid over that tail before the image is
// sent.
constexpr uint32_t kImageEnd = kDataAreaAddress + kDataAreaBytes;  // 0xA0000

class Lv800nFirmwareUpdate : public Lv800nDeviceTest {
protected:
    // Collects bulk reads alone; control requests that read, such as 0x43, are recorded under
    // another operation and do not appear here.
    std::vector<uint32_t> ReadLengths() const {
        std::vector<uint32_t> out;
        for (const auto& e : bus.events(sim::Op::Read)) out.push_back(e.length);
        return out;
    }
};

TEST_F(Lv800nFirmwareUpdate, NeedsTheScannerOnBeforeItLooksAtThePath) {
    OpenLv800nPrinter(0xB300, false);
    lv800n::g_lv800n.base.log_enabled = 1;
    ::testing::internal::CaptureStdout();
    // One path of no known kind and one that would be accepted: both get the scanner answer rather
    // than 99 or success, so the scanner test comes first.
    for (const char* name : {"new.bin", "new.frm"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(VQ_FirmwareUpdate(File(name, {1, 2, 3, 4}).c_str()), TOLMARIX_SCANNER_OFF);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "VQ_FirmwareUpdate : make sure that feeder eanbled.\n"
              "VQ_FirmwareUpdate : make sure that feeder eanbled.\n");
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Lv800nFirmwareUpdate, FrmImageIsPaddedWrittenProgrammedAndConfirmedAsOnTheLv800) {
    auto& device = OpenLv800nPrinter();
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4, 5}).c_str()), TOLMARIX_OK);
    // The check word is the XOR of the padded image's 32-bit little-endian words. The five bytes
    // are padded with 0xFF to eight, giving 0x04030201 ^ 0xFFFFFF05 = 0xFBFCFD04, sent as low half
    // 0xFD04 and high half 0xFBFC.
    const uint32_t x = 0x04030201u ^ 0xFFFFFF05u;
    // Request 0xC1 carries the file's true length, 5, while the later ones carry the padded
    // length, 8. The closing 0x98 goes out only after the device has confirmed the check word.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 5, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    In(0xC2, 4, x & 0xFFFF, x >> 16), Out(0x98)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(device.state.memory.finished_updates, 1);
}

struct FrmStep {
    const char* name;
    // Write makes the bulk transfer fail, and then code and in are not used; Control makes the
    // first request with that code and direction fail.
    sim::Op op;
    uint8_t code;
    bool in;
    size_t requests_seen;  // the failing one included
};

void PrintTo(const FrmStep& c, std::ostream* os) { *os << c.name; }

class Lv800nFrmFailure : public Lv800nFirmwareUpdate,
                         public ::testing::WithParamInterface<FrmStep> {};

// A failed step ends the update at once: the count of requests shows that nothing follows the
// failing one, and finished_updates stays 0 because 0x98 is never reached.
TEST_P(Lv800nFrmFailure, StopsAtTheFailedStepWith99AndDoesNotFinish) {
    const FrmStep& c = GetParam();
    auto& device = OpenLv800nPrinter();
    if (c.op == sim::Op::Write)
        FailWrite();
    else
        FailNth(c.code, c.in, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", Bytes(100, 0x5A)).c_str()), TOLMARIX_FAILURE);
    EXPECT_EQ(Seen().size(), c.requests_seen);
    EXPECT_EQ(device.state.memory.finished_updates, 0);
}

// "bulk_write" expects 3 like "begin_write", because the bulk transfer is not counted among the
// requests: it fails after the third request and before the fourth.
INSTANTIATE_TEST_SUITE_P(
    EachStep, Lv800nFrmFailure,
    ::testing::Values(FrmStep{"length", sim::Op::Control, 0xC1, false, 1},
                      FrmStep{"address", sim::Op::Control, 0x91, false, 2},
                      FrmStep{"begin_write", sim::Op::Control, 0x92, false, 3},
                      FrmStep{"bulk_write", sim::Op::Write, 0, false, 3},
                      FrmStep{"data_length", sim::Op::Control, 0xB1, false, 4},
                      FrmStep{"program", sim::Op::Control, 0x97, false, 5},
                      FrmStep{"confirmation", sim::Op::Control, 0xC2, true, 6}),
    CaseName<FrmStep>);

// Here the confirmation read itself goes through, but its content is a refusal. The driver must
// look at the answer, not just at the transfer's status, before it sends 0x98.
TEST_F(Lv800nFirmwareUpdate, DeviceThatRefusesTheCheckWordAnswers99) {
    auto& device = OpenLv800nPrinter();
    device.state.memory.confirmation = 2;
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_FAILURE);
    EXPECT_EQ(device.state.memory.finished_updates, 0);
}

// The kind is matched with regard to case, so "NEW.FRM" has none. Missing, empty and short files
// are found out before the first request, which leaves the device untouched by a bad file.
TEST_F(Lv800nFirmwareUpdate, PathsOfNoKindAndUnusableFilesAnswer99WithNothingSent) {
    OpenLv800nPrinter();
    const struct {
        const char* name;
        Bytes bytes;
        bool create;
    } cases[] = {
        {"new.vqz", Bytes(16, 1), true},                 // no ".vqz" kind on this model
        {"new.bin", {1, 2, 3, 4}, true},
        {"NEW.FRM", {1, 2, 3, 4}, true},
        {"missing.frm", {}, false},
        {"missing.rbn", {}, false},
        {"empty.frm", {}, true},
        {"short.rbn", Bytes(kImageEnd - 256, 1), true},  // the data area would not fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With create false only a path is formed and no file is written, which gives the
        // missing-file cases.
        const std::string path = c.create ? File(c.name, c.bytes) : dir.file(c.name);
        EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_FAILURE);
    }
    EXPECT_EQ(VQ_FirmwareUpdate(nullptr), TOLMARIX_FAILURE);
    EXPECT_THAT(Seen(), IsEmpty());
    // Checked separately, since bulk writes do not show up in the list of requests.
    EXPECT_TRUE(bus.events(sim::Op::Write).empty());
}

// The first request tells the two updates apart: ".frm" opens with its length in 0xC1, ".rbn" with
// an address in 0x91.
TEST_F(Lv800nFirmwareUpdate, PathNamingBothRbnAndFrmRunsTheFrmUpdate) {
    OpenLv800nPrinter();
    EXPECT_EQ(VQ_FirmwareUpdate(File("a.rbn.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_OK);
    EXPECT_EQ(Seen().front(), Out(0xC1, 4, 0));
}

TEST_F(Lv800nFirmwareUpdate, RbnImageKeepsTheDevicesDataAreaReadBackInOneRead) {
    auto& device = OpenLv800nPrinter();
    // Different seeds give the area and the image different bytes, so the comparison at the end
    // shows which of them ended up in the tail.
    const Bytes area = RandomBytes(kDataAreaBytes, 99);
    std::copy(area.begin(), area.end(), device.state.memory.flash.begin() + kDataAreaAddress);
    const Bytes image = RandomBytes(kImageEnd, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);

    // The first four requests fetch the device's data area, 0x50000 bytes from 0x50000, and check
    // it by checksum. The next three send the merged image of 0xA0000 bytes and check that too.
    // Only then come erase (0x94), program (0x97) and finish (0x98), so a bad transfer is noticed
    // while the old flash content is still there.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0005), Out(0xB4, 0x0000, 0x0005),
                                    Out(0x9A, 0x0000, 0x0005), In(0x43, 4, 0x0000, 0x0005),
                                    Out(0x91, 0, 0), Out(0x92, 0x0000, 0x000A),
                                    In(0x43, 4, 0x0000, 0x000A), Out(0x94),
                                    Out(0x97, 0x0000, 0x000A), Out(0x98)));
    EXPECT_THAT(ReadLengths(), ElementsAre(kDataAreaBytes));
    // The file's own bytes from 0x50000 on are dropped in favour of what the device held.
    Bytes expected = image;
    std::copy(area.begin(), area.end(), expected.begin() + kDataAreaAddress);
    EXPECT_EQ(Flash(0, kImageEnd), expected);
    EXPECT_EQ(device.state.memory.erases, 1);
}

// Each failure falls before programming. A wrong checksum is tried again, but five spoiled ones in
// a row end the update; a failed request ends it too. In the last case it is the erase request
// itself that fails, so the flash is still whole there as well.
TEST_F(Lv800nFirmwareUpdate, RbnFailuresAnswer99AndLeaveTheFlashUnerased) {
    const struct {
        const char* name;
        int damaged;    // read-back checksums the device spoils
        uint8_t fails;  // a request that fails, 0 for none
        bool in;
    } cases[] = {
        {"read_back_five_times", 5, 0, false},
        {"load", 0, 0xB4, false},
        {"checksum_request", 0, 0x43, true},
        {"erase", 0, 0x94, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& device = OpenLv800nPrinter();
        device.state.memory.damaged_checksums = c.damaged;
        if (c.fails) FailNth(c.fails, c.in, 1);
        EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", RandomBytes(kImageEnd, 3)).c_str()),
                  TOLMARIX_FAILURE);
        EXPECT_EQ(device.state.memory.programs, 0);
        EXPECT_EQ(device.state.memory.finished_updates, 0);
    }
}

}  // namespace
}  // namespace tolmarix::testing
