// What VQ_DeviceOpen makes of the firmware's version bytes.
#include "api/identification.h"
#include "core/connection_state.h"
#include "drivers/rk220/rk220_version_probe.h"
#include "tests/api/scanner_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::In;

// A scanner's version bytes, then the globals an open should leave behind.
struct IdentCase {
    uint8_t major;
    uint8_t minor;
    int model;
    int kind;
    uint8_t firmwareMajor;
    int dpi;
};

std::ostream& operator<<(std::ostream& os, const IdentCase& c) {
    // The casts make the bytes print as numbers; a uint8_t would go out as a character.
    return os << "version " << std::hex << int(c.major) << "/" << int(c.minor);
}

// The identification requests every open sends first, by interface kind.
std::vector<std::string> IdentificationRequests(const IdentCase& c) {
    // Kind 7 has to be tested first: a byte such as 0x87 is below 0x8C too, but an unknown model
    // gets no request after the first. In(0x50, 1) is the read of the minor byte, which old RK220
    // firmware up to 0x8C is not asked for.
    if (c.kind == 7) return {In(0x53, 4)};
    if (c.kind == 2) return {In(0x53, 4), In(0x53, 1), In(0x50, 1)};
    if (c.major <= 0x8C) return {In(0x53, 4), In(0x53, 4)};
    return {In(0x53, 4), In(0x53, 4), In(0x53, 1), In(0x50, 1)};
}

class IdentificationTest : public testing::ScannerTest,
                           public ::testing::WithParamInterface<IdentCase> {};

TEST_P(IdentificationTest, OpenDerivesModelKindMajorByteAndResolution) {
    const IdentCase c = GetParam();
    AddScanner(c.major, c.minor);
    const int answer = VQ_DeviceOpen();

    EXPECT_EQ(g_modelCode, c.model);
    EXPECT_EQ(g_interfaceKind, c.kind);
    EXPECT_EQ(g_firmwareMajor, c.firmwareMajor);
    EXPECT_EQ(g_imageDpi, c.dpi);
    // Only the unknown model has its answer checked; the other cases are judged by the globals and
    // the requests.
    if (c.model == 0) {
        EXPECT_EQ(answer, TOLMARIX_NO_SUPPORTED_MODEL);
    }
    // Whatever the model's own open sends comes after the identification.
    const auto expected = IdentificationRequests(c);
    auto sent = Sent();
    ASSERT_GE(sent.size(), expected.size());
    // Cut to the identification part so that the comparison ignores what follows. The size check
    // above matters, since resize would otherwise pad a short list with empty strings.
    sent.resize(expected.size());
    EXPECT_THAT(sent, ElementsAreArray(expected));
    // The probe leaves the byte with the RK220 driver, whatever the model.
    EXPECT_EQ(rk220::g_rk220_fw_version, c.major);
}

// The columns are major, minor, model, kind, firmware major and DPI. Most cases sit on either side
// of a boundary: 0xE1 is unknown and 0xE2 is model 2, while 0xE3 turns from model 2 to 5 between
// minor 0x16 and 0x17. An unknown version always shows model 0, kind 7, major 0 and 200 DPI.
INSTANTIATE_TEST_SUITE_P(
    VersionTable, IdentificationTest,
    ::testing::Values(
        // RK220, old firmware: the byte alone is the word, so the major byte is 0.
        IdentCase{0x88, 0x00, 2, 1, 0x00, 200}, IdentCase{0x8C, 0x33, 2, 1, 0x00, 200},
        IdentCase{0x8D, 0x00, 0, 7, 0x00, 200}, IdentCase{0x87, 0x00, 0, 7, 0x00, 200},
        IdentCase{0xE1, 0x00, 0, 7, 0x00, 200}, IdentCase{0xE2, 0x10, 2, 1, 0xE2, 200},
        // The RK220G boundary.
        IdentCase{0xE3, 0x16, 2, 1, 0xE3, 200}, IdentCase{0xE3, 0x17, 5, 1, 0xE3, 200},
        IdentCase{0xE3, 0xFF, 5, 1, 0xE3, 200},
        IdentCase{0xE4, 0x00, 4, 1, 0xE4, 200}, IdentCase{0xE5, 0xFF, 4, 1, 0xE5, 200},
        IdentCase{0xE6, 0x00, 0, 7, 0x00, 200},
        // RK350 and, from word 0xF200, RK370XE, both at 300 DPI.
        IdentCase{0xF0, 0x00, 1, 1, 0xF0, 300}, IdentCase{0xF1, 0xFF, 1, 1, 0xF1, 300},
        IdentCase{0xF2, 0x00, 3, 1, 0xF2, 300}, IdentCase{0xF3, 0xFF, 3, 1, 0xF3, 300},
        IdentCase{0xF4, 0x00, 0, 7, 0x00, 200},
        // Command set 2.
        IdentCase{0xB1, 0x00, 0, 7, 0x00, 200}, IdentCase{0xB2, 0x01, 10, 2, 0xB2, 200},
        IdentCase{0xB3, 0x07, 10, 2, 0xB3, 200}, IdentCase{0xB4, 0x00, 7, 2, 0xB4, 200},
        IdentCase{0xB5, 0x00, 7, 2, 0xB5, 200}, IdentCase{0xB6, 0x00, 9, 2, 0xB6, 200},
        IdentCase{0xB7, 0x05, 9, 2, 0xB7, 200}, IdentCase{0xB8, 0x00, 0, 7, 0x00, 200},
        IdentCase{0xB9, 0x00, 0, 7, 0x00, 200}, IdentCase{0xBA, 0x00, 7, 2, 0xBA, 200},
        IdentCase{0xBB, 0x00, 7, 2, 0xBB, 200}, IdentCase{0xBC, 0x00, 0, 7, 0x00, 200},
        IdentCase{0xCF, 0x00, 0, 7, 0x00, 200}, IdentCase{0xD0, 0x00, 8, 2, 0xD0, 200},
        IdentCase{0xD3, 0x00, 8, 2, 0xD3, 200}, IdentCase{0xD7, 0x00, 8, 2, 0xD7, 200},
        IdentCase{0xD8, 0x00, 0, 7, 0x00, 200}));

TEST(InterfaceKind, CodesOneToFiveAreKindOneSevenToTenKindTwoAnyOtherSeven) {
    // Indexed by model code. Codes 0 and 6 lie inside the range yet still give 7, and the two
    // checks after the loop cover the values just outside it.
    const int expected[] = {7, 1, 1, 1, 1, 1, 7, 2, 2, 2, 2};
    for (int model = 0; model <= 10; ++model)
        EXPECT_EQ(InterfaceKindFromModel(model), expected[model]) << model;
    EXPECT_EQ(InterfaceKindFromModel(-1), 7);
    EXPECT_EQ(InterfaceKindFromModel(11), 7);
}

// Models 3 and 5 depend on the whole version word, as with 0xE3, where the minor byte decides
// between 2 and 5. Going through all 256 bytes also shows that code 6 does not come up.
TEST(ModelFromFirmwareByte, CodesThreeAndFiveNeverComeFromTheByteAlone) {
    for (int byte = 0; byte < 256; ++byte) {
        const int model = ModelFromFirmwareByte(static_cast<uint8_t>(byte));
        EXPECT_NE(model, 3) << byte;
        EXPECT_NE(model, 5) << byte;
        EXPECT_NE(model, 6) << byte;
    }
}

// The word is the major byte above the minor one, as in 0xF205, except for old firmware, where the
// byte stands alone: 0x8A gives 0x008A.
struct ShortFormCase {
    uint8_t major, minor;
    int model;
    uint16_t word;
};

std::ostream& operator<<(std::ostream& os, const ShortFormCase& c) {
    return os << "word " << std::hex << c.word;
}

class ShortFormTest : public testing::ScannerTest,
                      public ::testing::WithParamInterface<ShortFormCase> {};

TEST_P(ShortFormTest, FirmwareWithoutTheLongFormIsIdentifiedFromTheShortForm) {
    const ShortFormCase c = GetParam();
    sim::AnswerVersionOnlyInShortForm(AddScanner(c.major, c.minor));
    // A value none of the cases uses, so a write by the probe would show.
    rk220::g_rk220_fw_version = 0x11;

    VQ_DeviceOpen();
    EXPECT_EQ(g_modelCode, c.model);
    // For 0x008A the high byte is 0, in line with the old firmware rows of the table above.
    EXPECT_EQ(g_firmwareMajor, c.word >> 8);
    // The probe did not read the byte, so the RK220 driver keeps the one it had.
    EXPECT_EQ(rk220::g_rk220_fw_version, 0x11);

    // Leaves out the requests of the open, so that only those of the version export are compared.
    bus.clear_transcript();
    uint16_t word = 0;
    EXPECT_EQ(VQ_GetFirmwareVersion(&word), 0);
    EXPECT_EQ(word, c.word);
    // A word above 0xFF contains a minor byte, which takes one more request. The long form is
    // tried first here as well, although the open has already gone without it.
    if (c.word > 0xFF) {
        EXPECT_THAT(Sent(), ElementsAreArray({In(0x53, 4), In(0x53, 1), In(0x50, 1)}));
    } else {
        EXPECT_THAT(Sent(), ElementsAreArray({In(0x53, 4), In(0x53, 1)}));
    }
}

INSTANTIATE_TEST_SUITE_P(Words, ShortFormTest,
                         ::testing::Values(ShortFormCase{0xF2, 0x05, 3, 0xF205},
                                           ShortFormCase{0xE3, 0x20, 5, 0xE320},
                                           ShortFormCase{0xE2, 0x20, 2, 0xE220},
                                           ShortFormCase{0x8A, 0x00, 2, 0x008A}));

class ProbeTest : public testing::ScannerTest {};

// With its real minor byte, 0x20, this scanner would be model 5. Counted as 0 the word is 0xE300,
// below the 0x17 boundary, so it stays model 2. The failure has to be set up before the open,
// which does the probing.
TEST_F(ProbeTest, AFailedMinorReadCountsAsMinorZeroAndNeverPromotesAnRK220) {
    AddScanner(0xE3, 0x20);
    FailRequest(0x50, true);
    VQ_DeviceOpen();
    EXPECT_EQ(g_modelCode, 2);
    EXPECT_EQ(g_firmwareMajor, 0xE3);
}

// The open runs with the minor read still working, and the failure is set only afterwards. Unlike
// the probe, the export does not fall back to minor 0: it reports the error, and 0xBEEF shows that
// the word was not written.
TEST_F(ProbeTest, AFailedMinorReadFailsTheVersionExportAndLeavesTheCallersWord) {
    Open(0xE3, 0x20);
    FailRequest(0x50, true);
    uint16_t word = 0xBEEF;
    EXPECT_EQ(VQ_GetFirmwareVersion(&word), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(word, 0xBEEF);
}

TEST_F(ProbeTest, NoAnswerToEitherFormLeavesTheLinkOpenWithNoModel) {
    // First an RK220, so that stale identification would show.
    Open(0xE2, 0x10);
    ASSERT_EQ(VQ_DeviceClose(), 0);
    bus.clear_transcript();
    // Two failures cover the long form and then the short one, the two requests expected below.
    FailRequest(0x53, true, 2);

    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAreArray({In(0x53, 4), In(0x53, 1)}));
    EXPECT_EQ(g_modelCode, 0);
    EXPECT_EQ(g_interfaceKind, 7);
    EXPECT_EQ(g_firmwareMajor, 0);
    // A failed identification does not undo the open: the three handles stay until VQ_DeviceClose,
    // which still answers 0 and releases them.
    EXPECT_EQ(bus.open_handles(), 3);

    // Nothing reaches the RK220's paths any more, and the close sends nothing.
    bus.clear_transcript();
    uint8_t led = 0;
    EXPECT_EQ(VQ_GetLedBright(&led), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_IsDevice(), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_DeviceClose(), 0);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(bus.open_handles(), 0);
}

}  // namespace
}  // namespace tolmarix

namespace tolmarix {
namespace {

// The value 0x1234 set before each call shows that a refused kind leaves the caller's word alone.
TEST(ReadFirmwareVersion, AKindOtherThanOneOrTwoReadsNothingAndAnswersSeven) {
    for (const int kind : {0, 3, 6, 7}) {
        uint16_t word = 0x1234;
        EXPECT_EQ(ReadFirmwareVersion(kind, word), 7) << kind;
        EXPECT_EQ(word, 0x1234) << kind;
    }
}

}  // namespace
}  // namespace tolmarix
