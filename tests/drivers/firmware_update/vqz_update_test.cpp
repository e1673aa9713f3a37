// The ".vqz" update on the models that take it: the model's own version range, tested before
// the check word and both before anything is sent, and the payload written as a ".frm" image
// completed by the trailer.
#include "drivers/firmware_update/firmware_update_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::ValuesIn;

// One file offered to one model. The four digits spell the version from the highest down, so {0xE,
// 5, 0, 0xB} is 0xE50B; right_check set to false puts a wrong check word in the file.
struct VersionCase {
    const Model* model;
    const char* name;
    VqzDigits digits;
    bool right_check;
    int result;
};

// GoogleTest finds this by argument type and prints the model and case name in place of the
// struct's raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.model->name << " " << c.name; }

class VqzVersion : public FirmwareUpdateTest, public ::testing::WithParamInterface<VersionCase> {
protected:
    void SetUp() override { Open(*GetParam().model); }
};

// The table tries both ends of each model's range and their neighbours just outside. Rows with a
// wrong check word separate the two tests: inside the range they answer k99, outside it k7, which
// shows that the range is tested first.
TEST_P(VqzVersion, OnlyTheModelsVersionsAreWrittenRangeFirstThenCheckWord) {
    const VersionCase& c = GetParam();
    const Bytes payload = {1, 2, 3, 4, 5, 6, 7, 8};
    // Without the third argument VqzFile supplies the matching check word; 0xBAD takes its place
    // for the cases that must fail on it.
    const Bytes file = c.right_check ? VqzFile(payload, c.digits) : VqzFile(payload, c.digits, 0xBAD);
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.vqz", file).c_str()), c.result);
    if (c.result == TOLMARIX_OK) {
        // Eight bytes are two whole words, so no version digits are needed to complete them: the
        // length sent, the flash contents and the recorded firmware length all follow from the
        // payload alone. The full order of requests is left to VqzPayload.
        EXPECT_THAT(Requests(), Contains(Out(0xC1, 8, 0)));
        EXPECT_EQ(Flash(kFirmwareAddress, 8), payload);
        EXPECT_EQ(memory().firmware_length, 8u);
        EXPECT_EQ(memory().finished_updates, 1);
    } else {
        // A refusal must come before the first request, and the flash must still read as erased,
        // 0xFF throughout.
        EXPECT_THAT(Requests(), IsEmpty());
        EXPECT_EQ(Flash(kFirmwareAddress, 8), Bytes(8, 0xFF));
    }
}

constexpr int kOk = TOLMARIX_OK, k7 = TOLMARIX_NOT_SUPPORTED, k99 = TOLMARIX_FAILURE;

// Each model's range: the RK220K 0xE400 to 0xE5FF, the RK350 0xF000 to 0xF1FF, the RK370XE
// 0xF200 to 0xF3FF, the LV800 0xB600 to 0xB7FF.
INSTANTIATE_TEST_SUITE_P(
    Digits, VqzVersion,
    ::testing::Values(
        VersionCase{&kRk220k, "E50B", {0xE, 5, 0, 0xB}, true, kOk},
        VersionCase{&kRk220k, "E400", {0xE, 4, 0, 0}, true, kOk},
        VersionCase{&kRk220k, "E5FF", {0xE, 5, 0xF, 0xF}, true, kOk},
        VersionCase{&kRk220k, "E3FF", {0xE, 3, 0xF, 0xF}, true, k7},
        VersionCase{&kRk220k, "E600", {0xE, 6, 0, 0}, true, k7},
        VersionCase{&kRk220k, "F001", {0xF, 0, 0, 1}, true, k7},
        VersionCase{&kRk220k, "E501BadCheck", {0xE, 5, 0, 1}, false, k99},
        VersionCase{&kRk220k, "F001BadCheck", {0xF, 0, 0, 1}, false, k7},
        VersionCase{&kRk350, "F000", {0xF, 0, 0, 0}, true, kOk},
        VersionCase{&kRk350, "F1FF", {0xF, 1, 0xF, 0xF}, true, kOk},
        VersionCase{&kRk350, "F113", {0xF, 1, 1, 3}, true, kOk},
        VersionCase{&kRk350, "EFFF", {0xE, 0xF, 0xF, 0xF}, true, k7},
        VersionCase{&kRk350, "F200", {0xF, 2, 0, 0}, true, k7},
        VersionCase{&kRk350, "E500", {0xE, 5, 0, 0}, true, k7},
        VersionCase{&kRk350, "F200BadCheck", {0xF, 2, 0, 0}, false, k7},
        VersionCase{&kRk350, "F000BadCheck", {0xF, 0, 0, 0}, false, k99},
        VersionCase{&kRk350, "F1FFBadCheck", {0xF, 1, 0xF, 0xF}, false, k99},
        VersionCase{&kRk370xe, "F200", {0xF, 2, 0, 0}, true, kOk},
        VersionCase{&kRk370xe, "F3FF", {0xF, 3, 0xF, 0xF}, true, kOk},
        VersionCase{&kRk370xe, "F1FFOfTheRk350", {0xF, 1, 0xF, 0xF}, true, k7},
        VersionCase{&kRk370xe, "F100OfTheRk350", {0xF, 1, 0, 0}, true, k7},
        VersionCase{&kRk370xe, "F400", {0xF, 4, 0, 0}, true, k7},
        VersionCase{&kRk370xe, "F400BadCheck", {0xF, 4, 0, 0}, false, k7},
        VersionCase{&kRk370xe, "F200BadCheck", {0xF, 2, 0, 0}, false, k99},
        VersionCase{&kRk370xe, "F3FFBadCheck", {0xF, 3, 0xF, 0xF}, false, k99},
        VersionCase{&kLv800, "B600", {0xB, 6, 0, 0}, true, kOk},
        VersionCase{&kLv800, "B7FF", {0xB, 7, 0xF, 0xF}, true, kOk},
        VersionCase{&kLv800, "B5FF", {0xB, 5, 0xF, 0xF}, true, k7},
        VersionCase{&kLv800, "B800", {0xB, 8, 0, 0}, true, k7},
        VersionCase{&kLv800, "F000BadCheck", {0xF, 0, 0, 0}, false, k7},
        VersionCase{&kLv800, "B600BadCheck", {0xB, 6, 0, 0}, false, k99},
        VersionCase{&kLv800, "B7FFBadCheck", {0xB, 7, 0xF, 0xF}, false, k99}),
    [](const auto& info) {
        // The model's name is part of the test name because case names repeat between models, such
        // as "F200" and "F000BadCheck", and GoogleTest needs unique names within a suite.
        return std::string(info.param.model->name) + "_" + info.param.name;
    });

using VqzPayload = EachModel;

// A payload that ends inside a word: 0xC1 carries its own length, and its last word is
// completed with the version digits that follow it in the file.
TEST_P(VqzPayload, IsWrittenAsAFrmImageCompletedByTheTrailer) {
    const VqzDigits v = model().vqz_version;
    for (const Bytes& payload : {Bytes{1, 2, 3, 4, 5}, Bytes{1, 2, 3, 4, 5, 6}}) {
        SCOPED_TRACE(payload.size());
        // Each round starts from a newly opened model, since the count of finished updates is
        // expected to be 1 both times.
        Open(model());
        Bytes padded = payload;
        // The gap up to 8 bytes is filled with leading version digits: three of them after a
        // payload of 5, two after one of 6. With four digits at hand this sum works for payloads
        // of 4 to 8 bytes.
        padded.insert(padded.end(), v.begin(), v.begin() + (8 - payload.size()));
        EXPECT_EQ(VQ_FirmwareUpdate(File("new.vqz", VqzFile(payload, v)).c_str()), TOLMARIX_OK);
        // The payload's own length, 5 or 6, goes beside the 8 bytes really transferred, and the
        // checksum covers the completed words, digits included.
        EXPECT_EQ(Requests(),
                  FrmRequests(static_cast<uint16_t>(payload.size()), 8, WordXor(padded)));
        // A single write must carry payload and digits together; a separate transfer for the
        // digits would fail here.
        EXPECT_THAT(Written(), ElementsAre(padded));
        EXPECT_EQ(Flash(kFirmwareAddress, 8), padded);
        // The device records the length without the filling, so the digits reach the flash but do
        // not count as firmware.
        EXPECT_EQ(memory().firmware_length, payload.size());
        EXPECT_EQ(memory().finished_updates, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, VqzPayload, ValuesIn(kVqzModels), ModelName);

}  // namespace
}  // namespace tolmarix::testing
