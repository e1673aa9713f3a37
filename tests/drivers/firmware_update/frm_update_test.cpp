// The ".frm" update on every model, as the simulated scanner receives and programs it, and the
// choice of the kind the path names.
#include <algorithm>

#include "drivers/firmware_update/firmware_update_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::ValuesIn;

using FrmUpdate = EachModel;

// The image goes out padded with 0xFF to whole words; the first request carries the file's own
// size, the buffer requests the padded one, and the device confirms the XOR of the padded words.
TEST_P(FrmUpdate, ImageIsPaddedWrittenProgrammedAndConfirmed) {
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4, 5}).c_str()), TOLMARIX_OK);
    EXPECT_EQ(Requests(), FrmRequests(5, 8, 0x04030201u ^ 0xFFFFFF05u));
    EXPECT_THAT(Written(), ElementsAre(ElementsAre(1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(memory().firmware_length, 5u);
    EXPECT_EQ(memory().finished_updates, 1);
}

TEST_P(FrmUpdate, CheckWordTravelsLowHalfInValueHighHalfInIndex) {
    const std::string path = File("new.frm", {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30, 0x40});
    EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_OK);
    EXPECT_EQ(Requests().at(5), In(0xC2, 4, 0x2211, 0x4433));
}

// A large image goes out in pieces of 16 KiB, padded or (of whole words) as it is.
TEST_P(FrmUpdate, LargeImageGoesOutInPiecesOf16K) {
    for (const size_t size : {3 * 16384 + 10, 3 * 16384 + 12}) {
        SCOPED_TRACE(size);
        bus.clear_transcript();
        const Bytes image = RandomBytes(size, 5);
        EXPECT_EQ(VQ_FirmwareUpdate(File("big.frm", image).c_str()), TOLMARIX_OK);
        const auto padded = static_cast<uint16_t>(3 * 16384 + 12);
        EXPECT_EQ(Requests().front(), Out(0xC1, static_cast<uint16_t>(size), 0));
        EXPECT_EQ(Requests().at(2), Out(0x92, padded, 0));
        std::vector<size_t> pieces;
        for (const auto& w : Written()) pieces.push_back(w.size());
        EXPECT_THAT(pieces, ElementsAre(16384, 16384, 16384, 12));
        EXPECT_EQ(Flash(kFirmwareAddress, static_cast<uint32_t>(size)), image);
    }
}

// The device programs before it confirms: a refused XOR word fails the update after the flash
// was programmed, and the update is not finished.
TEST_P(FrmUpdate, RefusedCheckWordFailsWithoutFinishing) {
    memory().confirmation = 2;
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), model().device_error);
    const Strings requests = Requests();
    EXPECT_EQ(requests.back(), In(0xC2, 4, 0x0201, 0x0403));
    EXPECT_THAT(requests, Not(Contains(Out(0x98))));
    EXPECT_EQ(memory().programs, 1);
    EXPECT_EQ(Flash(kFirmwareAddress, 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(memory().finished_updates, 0);
}

// ".frm" is looked for first, anywhere in the path.
TEST_P(FrmUpdate, PathNamingBothKindsRunsTheFrmUpdate) {
    for (const char* name : {"a.rbn.frm", "a.frm.rbn"}) {
        SCOPED_TRACE(name);
        bus.clear_transcript();
        EXPECT_EQ(VQ_FirmwareUpdate(File(name, {9, 9, 9, 9}).c_str()), TOLMARIX_OK);
        EXPECT_EQ(Requests().front(), Out(0xC1, 4, 0));
        EXPECT_EQ(Flash(kFirmwareAddress, 4), (Bytes{9, 9, 9, 9}));
    }
    EXPECT_EQ(memory().erases, 0);
}

// Files that cannot be an update answer the model's file error with nothing sent: an empty
// ".frm" would have the device confirm an update that programmed nothing.
TEST_P(FrmUpdate, UnusableFilesSendNothing) {
    struct Unusable {
        const char* name;
        Bytes bytes;
        bool create;
    };
    std::vector<Unusable> files = {
        {"NEW.FRM", {1, 2, 3, 4}, true},                 // capitals name no kind
        {"fw.FRM", {1, 2, 3, 4}, true},
        {"new.bin", {1, 2, 3, 4}, true},                 // no kind at all
        {"missing.frm", {}, false},                      // does not open
        {"missing.rbn", {}, false},                      // no read-back of a file not there
        {"empty.frm", {}, true},                         // nothing to program
        {"short.rbn", Bytes(kImageEnd - 256, 1), true},  // the data area would not fit
        {"empty.rbn", {}, true},
    };
    const VqzDigits v = model().vqz_version;
    // The version digits and their check word, nothing before them.
    const uint32_t x = Le32At(Bytes(v.begin(), v.end()), 0);
    const Bytes trailer_only = {v[0], v[1], v[2], v[3], static_cast<uint8_t>(x >> 24),
                                static_cast<uint8_t>(x >> 16), static_cast<uint8_t>(x >> 8),
                                static_cast<uint8_t>(x)};
    const std::vector<Unusable> more = model().takes_vqz ? std::vector<Unusable>{
            {"missing.vqz", {}, false},
            {"empty.vqz", {}, true},
            {"short.vqz", Bytes(5, 0), true},                    // shorter than the trailer
            {"five.vqz", {v[0], v[1], v[2], v[3], 0}, true},
            {"seven.vqz", {v[0], v[1], v[2], v[3], 0, 0, 0}, true},
            {"tiny.vqz", Bytes(8, 0), true},                     // no payload before the trailer
            {"trailer-only.vqz", trailer_only, true},
            {"a.VQZ", {9, 9, 9, 9}, true},
        } : std::vector<Unusable>{
            {"new.vqz", Bytes(20, 1), true},  // a kind this scanner does not take
            {"other.vqz", Bytes(16, 1), true},
        };
    for (const auto& f : more) files.push_back(f);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        bus.clear_transcript();
        const std::string path = f.create ? File(f.name, f.bytes) : dir.file(f.name);
        EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), model().file_error);
        EXPECT_THAT(Requests(), IsEmpty());
    }
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(nullptr), model().file_error);
    EXPECT_THAT(Requests(), IsEmpty());
    EXPECT_TRUE(bus.events(sim::Op::Write).empty());
    EXPECT_EQ(memory().programs, 0);
}

// A closed link: the export answers 4 by itself, before the model's own codes.
TEST_P(FrmUpdate, ClosedLinkAnswers4WithNothingSent) {
    const std::string path = File("new.frm", {1, 2, 3, 4});
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, FrmUpdate, ValuesIn(kAllModels), ModelName);

struct FrmStep {
    const char* name;
    sim::Op op;
    uint8_t code;
    bool in;
    size_t requests_seen;  // the failing one included
};

void PrintTo(const FrmStep& c, std::ostream* os) { *os << c.name; }

using FrmStepFailure = EachModelAnd<FrmStep>;

// Any failed request or write stops the update at that step, nothing repeated, and it is
// never finished.
TEST_P(FrmStepFailure, StopsAtTheFailedStepWithoutFinishing) {
    const FrmStep& c = step();
    if (c.op == sim::Op::Write)
        FailWrite();
    else
        FailNth(c.code, c.in, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", Bytes(100, 0x5A)).c_str()), model().device_error);
    const Strings requests = Requests();
    EXPECT_EQ(requests.size(), c.requests_seen);
    EXPECT_THAT(requests, Not(Contains(Out(0x98))));
    EXPECT_EQ(memory().finished_updates, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, FrmStepFailure,
    ::testing::Combine(ValuesIn(kAllModels),
                       ::testing::Values(FrmStep{"length", sim::Op::Control, 0xC1, false, 1},
                                         FrmStep{"address", sim::Op::Control, 0x91, false, 2},
                                         FrmStep{"begin_write", sim::Op::Control, 0x92, false, 3},
                                         FrmStep{"bulk_write", sim::Op::Write, 0, false, 3},
                                         FrmStep{"data_length", sim::Op::Control, 0xB1, false, 4},
                                         FrmStep{"program", sim::Op::Control, 0x97, false, 5},
                                         FrmStep{"confirmation", sim::Op::Control, 0xC2, true, 6})),
    ModelAndCaseName<FrmStep>);

// The models whose update needs the scanner on answer 6 before they look at the path, whether
// never switched on or switched off again; with the log switch on the LV800N says why.
class SwitchedOff : public FirmwareUpdateTest, public ::testing::WithParamInterface<const Model*> {};

TEST_P(SwitchedOff, AnswersScannerOffBeforeAnythingIsRead) {
    const Model& m = *GetParam();
    for (const bool switched_off_again : {false, true}) {
        SCOPED_TRACE(switched_off_again);
        Open(m, switched_off_again, m.word);
        if (switched_off_again) {
            ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
            bus.clear_transcript();
        }
        if (m.log_on) m.log_on();
        const std::string paths[] = {File("new.frm", {1, 2, 3, 4}), File("new.bin", {1, 2, 3, 4}),
                                     dir.file("missing.rbn"), "no kind"};
        ::testing::internal::CaptureStdout();
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            EXPECT_EQ(VQ_FirmwareUpdate(path.c_str()), TOLMARIX_SCANNER_OFF);
        }
        const std::string log = ::testing::internal::GetCapturedStdout();
        if (m.scanner_off_log) {
            std::string expected;
            for (size_t i = 0; i < std::size(paths); ++i) expected += m.scanner_off_log;
            EXPECT_EQ(log, expected);
        }
        EXPECT_THAT(Seen(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Models, SwitchedOff, ValuesIn(kSwitchedModels), ModelName);

}  // namespace
}  // namespace tolmarix::testing
