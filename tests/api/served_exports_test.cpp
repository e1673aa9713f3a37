// The exports the interface serves with a command set of its own, on each interface kind.
#include <functional>

#include "core/connection_state.h"
#include "sim/rk350/rk350_scanner.h"
#include "support/print_fields.h"
#include "tests/api/scanner_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;

// One device per interface kind: an RK220 (kind 1), an LV800 (kind 2), no supported model (7).
struct KindDevice {
    // Used for failure traces and for choosing expected answers. Open receives only the version
    // bytes, so this number must agree with the kind those bytes lead to.
    int kind;
    uint8_t major, minor;
};
constexpr KindDevice kKind1{1, 0xE2, 0x10};
constexpr KindDevice kKind2{2, 0xB6, 0x02};
constexpr KindDevice kKind7{7, 0x8D, 0x00};

struct Expected {
    int status;
    // The complete transcript in order, so an extra, missing or reordered request fails the
    // comparison.
    std::vector<std::string> sent;
};

struct ServedCase {
    const char* name;
    // Takes no arguments, so that exports with different signatures fit one table; each lambda
    // supplies its own.
    std::function<int()> call;
    Expected kind1, kind2, kind7;
};

// GoogleTest uses this to print the parameter, so a failure shows the export's name and not the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ServedCase& c) { return os << c.name; }

// Targets for the out pointers in the table below. Their values are not checked; they only keep
// the pointers from being null, which would be answered with 8.
uint8_t g_byte;
uint16_t g_word;
uint32_t g_long;

// Expectations hold with g_scannerOn already 1, so the ScannerOn row does not show a first
// switch-on. LEDStatus shows the two encodings: 0x30 goes out as 0x30 | 0x0F = 0x3F on kind 1 and
// unchanged on kind 2. GetFirmwareVersion makes an extra four-byte read on kind 1 before the two
// single-byte reads. On kind 7 the usual answer is 7 with nothing sent, but LEDStatus answers 4,
// and the rows that need no device, such as GetUseHold, answer 0.
const ServedCase kServedCases[] = {
    {"IsDevice", [] { return VQ_IsDevice(); },
     {0, {In(0x51, 4)}}, {0, {In(0x51, 4)}}, {7, {}}},
    {"GetUSBSpeed", [] { return VQ_GetUSBSpeed(&g_byte); },
     {0, {In(0x54, 1)}}, {0, {In(0x54, 1)}}, {7, {}}},
    {"IsPaper", [] { return VQ_IsPaper(&g_long); },
     {0, {In(0x51, 4)}}, {0, {In(0x51, 4)}}, {7, {}}},
    {"ScannerOn", [] { return VQ_ScannerOn(); }, {0, {}}, {0, {}}, {0, {}}},
    {"ScannerOff", [] { return VQ_ScannerOff(); },
     {0, {Out(0x82), Out(0x83, 0x0F)}}, {0, {Out(0x82), Out(0x83, 0x00)}}, {7, {}}},
    {"LEDStatus", [] { return VQ_LEDStatus(0x30); },
     {0, {Out(0x83, 0x3F)}}, {0, {Out(0x83, 0x30)}}, {4, {}}},
    {"MotorStart", [] { return VQ_MotorStart(); },
     {0, {Out(0x81)}}, {0, {Out(0x81)}}, {7, {}}},
    {"MotorStop", [] { return VQ_MotorStop(); },
     {0, {Out(0x82)}}, {0, {Out(0x82)}}, {7, {}}},
    {"GetFirmwareVersion", [] { return VQ_GetFirmwareVersion(&g_word); },
     {0, {In(0x53, 4), In(0x53, 1), In(0x50, 1)}}, {0, {In(0x53, 1), In(0x50, 1)}}, {7, {}}},
    {"GetFirmwareMajorVersion", [] { return VQ_GetFirmwareMajorVersion(&g_byte); },
     {0, {In(0x53, 1)}}, {0, {In(0x53, 1)}}, {7, {}}},
    {"GetFirmwareMinorVersion", [] { return VQ_GetFirmwareMinorVersion(&g_byte); },
     {0, {In(0x50, 1)}}, {0, {In(0x50, 1)}}, {7, {}}},
    {"Reset", [] { return VQ_Reset(); }, {0, {Out(0x8D)}}, {0, {Out(0x8D)}}, {7, {}}},
    {"SetUseOption", [] { return VQ_SetUseOption(0x1234, 0x5678); },
     {0, {Out(0xC5, 0x1234, 0x5678)}}, {0, {Out(0xC5, 0x1234, 0x5678)}}, {7, {}}},
    {"GetUseHold", [] { return VQ_GetUseHold(&g_long); }, {0, {}}, {0, {}}, {0, {}}},
    {"TPHUp", [] { return VQ_TPHUp(); }, {0, {Out(0x8B)}}, {0, {Out(0x8B)}}, {7, {}}},
    {"TPHDown", [] { return VQ_TPHDown(); }, {0, {Out(0x8C)}}, {0, {Out(0x8C)}}, {7, {}}},
    {"SetDensity", [] { return VQ_SetDensity(100); },
     {0, {Out(0xC4, 100)}}, {0, {Out(0xC4, 100)}}, {7, {}}},
    {"GetDensity", [] { return VQ_GetDensity(&g_byte); },
     {0, {In(0xC4, 1)}}, {0, {In(0xC4, 1)}}, {7, {}}},
    {"GetImageDPI", [] { return VQ_GetImageDPI(&g_long); }, {0, {}}, {0, {}}, {0, {}}},
};

// Runs every row of kServedCases through four tests: one for each interface kind and one with the
// library closed.
class ServedExportTest : public testing::ScannerTest,
                         public ::testing::WithParamInterface<ServedCase> {
protected:
    // Opens the device, runs the row's call once and compares status and transcript. Open has
    // already cleared its own requests, so what Sent returns belongs to the call.
    void Check(const KindDevice& device, const Expected& expected) {
        SCOPED_TRACE(device.kind);
        Open(device.major, device.minor);
        // Without this flag several exports would answer 6 and send nothing, which would hide the
        // requests the row describes. It is set after the open and directly, so that no request is
        // added.
        g_scannerOn = 1;
        EXPECT_EQ(GetParam().call(), expected.status);
        EXPECT_EQ(Sent(), expected.sent);
    }
};

TEST_P(ServedExportTest, OnKindOne) { Check(kKind1, GetParam().kind1); }
TEST_P(ServedExportTest, OnKindTwo) { Check(kKind2, GetParam().kind2); }
TEST_P(ServedExportTest, OnADeviceOfNoSupportedModel) { Check(kKind7, GetParam().kind7); }

// The scanner is on the bus but the library has not opened it. Even the rows that send nothing on
// an open device, such as GetImageDPI, must answer 4 here.
TEST_P(ServedExportTest, WhileClosedAnswersFourAndSendsNothing) {
    AddScanner(kKind1.major, kKind1.minor);
    EXPECT_EQ(GetParam().call(), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), IsEmpty());
}

// The row's name becomes part of the test name, so names in the table must be unique and contain
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Exports, ServedExportTest, ::testing::ValuesIn(kServedCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ServedTest : public testing::ScannerTest {};

TEST_F(ServedTest, ScannerOffIsRefusedBySixWhereTheScannerMustBeOn) {
    for (const KindDevice& device : {kKind1, kKind2}) {
        SCOPED_TRACE(device.kind);
        // A fresh library state for each device keeps the flags of the first round out of the
        // second.
        OpenAfresh(device.major, device.minor);
        uint8_t byte = 0;
        EXPECT_EQ(VQ_ScannerOff(), 6);
        EXPECT_EQ(VQ_MotorStart(), 6);
        EXPECT_EQ(VQ_MotorStop(), 6);
        EXPECT_EQ(VQ_SetDensity(10), 6);
        EXPECT_EQ(VQ_GetDensity(&byte), 6);
        // Has to come before the print head calls, because on kind 1 those succeed and are not
        // refused.
        EXPECT_THAT(Sent(), IsEmpty());
        // The print head needs the scanner on only on kind 2.
        EXPECT_EQ(VQ_TPHUp(), device.kind == 1 ? 0 : 6);
        EXPECT_EQ(VQ_TPHDown(), device.kind == 1 ? 0 : 6);
    }
}

TEST_F(ServedTest, ScannerOffClearsBothFlagsWhateverTheRequestsAnswer) {
    Open(kKind1.major, kKind1.minor);
    g_scannerOn = 1;
    g_motorRunning = 1;
    FailRequest(0x82, false);
    FailRequest(0x83, false);
    // The answer is 0 although both requests fail. VQ_MotorStop on its own does report a failed
    // request.
    EXPECT_EQ(VQ_ScannerOff(), 0);
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(g_motorRunning, 0);
}

TEST_F(ServedTest, PaperOnKindOneIsStatusBitsFourToEight) {
    auto& firmware = Open(kKind1.major, kKind1.minor);
    struct Case {
        uint32_t status, paper;
    };
    // The result is the status masked with 0x1F0: 0x0F has none of those bits and gives 0, 0x100
    // is the top bit of the range, and 0xFFFFFFFF is cut down to 0x1F0.
    for (const Case c : {Case{0x10, 0x10}, Case{0x0F, 0}, Case{0xFFFFFFFF, 0x1F0}, Case{0x100, 0x100}}) {
        firmware.state.status = c.status;
        // A value no case expects, so a call that answers 0 without writing is caught.
        uint32_t paper = 0xDEAD;
        EXPECT_EQ(VQ_IsPaper(&paper), 0);
        EXPECT_EQ(paper, c.paper) << std::hex << c.status;
    }
}

// The sensor bits are inverted and moved. Status 0x2 has raw bit 0 clear and gives 0x10, 0x1 has
// raw bit 1 clear and gives 0x01, and 0x0 gives both, 0x11. The last two cases show that the
// higher status bits have no influence.
TEST_F(ServedTest, PaperOnKindTwoIsReportedWhereTheRawSensorBitIsClear) {
    auto& firmware = Open(kKind2.major, kKind2.minor);
    struct Case {
        uint32_t status, paper;
    };
    // Raw bit 0 clear: a sheet at the first sensor (bit 4); raw bit 1 clear: at the second (bit 0).
    for (const Case c : {Case{0x3, 0}, Case{0x2, 0x10}, Case{0x1, 0x01}, Case{0x0, 0x11},
                         Case{0xFFFFFFFF, 0}, Case{0xFFFFFFFC, 0x11}}) {
        firmware.state.status = c.status;
        uint32_t paper = 0xDEAD;
        EXPECT_EQ(VQ_IsPaper(&paper), 0);
        EXPECT_EQ(paper, c.paper) << std::hex << c.status;
    }
}

TEST_F(ServedTest, AFailedStatusReadLeavesThePaperVariable) {
    Open(kKind1.major, kKind1.minor);
    FailRequest(0x51, true);
    uint32_t paper = 0xDEAD;
    EXPECT_EQ(VQ_IsPaper(&paper), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(paper, 0xDEADu);
}

TEST_F(ServedTest, ASecondMotorStartSendsNothing) {
    Open(kKind2.major, kKind2.minor);
    g_scannerOn = 1;
    EXPECT_EQ(VQ_MotorStart(), 0);
    EXPECT_EQ(g_motorRunning, 1);
    // The motor already counts as running, so the call succeeds without a request; the transcript
    // holds the first start only.
    EXPECT_EQ(VQ_MotorStart(), 0);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x81)));
}

TEST_F(ServedTest, AFailedMotorStartLeavesTheMotorStopped) {
    Open(kKind1.major, kKind1.minor);
    g_scannerOn = 1;
    FailRequest(0x81, false);
    EXPECT_EQ(VQ_MotorStart(), TOLMARIX_DEVICE_ERROR);
    // The flag must follow the device's answer. If it were set despite the failure, the density
    // call below would be refused on kind 1.
    EXPECT_EQ(g_motorRunning, 0);
    EXPECT_EQ(VQ_SetDensity(50), 0);  // not 15: no motor is running
}

TEST_F(ServedTest, ARunningMotorBlocksTheDensityOnKindOneOnly) {
    for (const KindDevice& device : {kKind1, kKind2}) {
        SCOPED_TRACE(device.kind);
        OpenAfresh(device.major, device.minor);
        g_scannerOn = 1;
        ASSERT_EQ(VQ_MotorStart(), 0);
        uint8_t byte = 0;
        // Kind 1 refuses both density calls while the motor runs; kind 2 carries them out.
        const int expected = device.kind == 1 ? TOLMARIX_MOTOR_RUNNING : 0;
        EXPECT_EQ(VQ_SetDensity(50), expected);
        EXPECT_EQ(VQ_GetDensity(&byte), expected);
        EXPECT_EQ(VQ_MotorStop(), 0);
        // On kind 1 the same call was refused a moment ago, so this shows that the stop lifts the
        // block.
        EXPECT_EQ(VQ_SetDensity(50), 0);
    }
}

TEST_F(ServedTest, AFailedMotorStopStillClearsTheFlag) {
    Open(kKind1.major, kKind1.minor);
    g_scannerOn = 1;
    g_motorRunning = 1;
    FailRequest(0x82, false);
    // The caller learns of the failure, yet the flag is cleared, so the library treats the motor
    // as stopped from here on.
    EXPECT_EQ(VQ_MotorStop(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_motorRunning, 0);
}

TEST_F(ServedTest, DensityAboveTheMaximumIsRefusedAndTheMaximumIsKept) {
    Open(kKind1.major, kKind1.minor);
    g_scannerOn = 1;
    // 128 is one above the largest accepted value. It is refused before any request, which the
    // empty transcript confirms while no valid call has been made yet.
    EXPECT_EQ(VQ_SetDensity(128), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(VQ_SetDensity(127), 0);
    EXPECT_EQ(g_density, 127);
    EXPECT_EQ(VQ_SetDensity(3), 0);
    EXPECT_EQ(g_density, 3);
    FailRequest(0xC4, false);
    EXPECT_EQ(VQ_SetDensity(90), TOLMARIX_DEVICE_ERROR);
    // The stored density changes only once the device has accepted the request, so the refused 90
    // leaves the earlier 3 in place.
    EXPECT_EQ(g_density, 3);
}

TEST_F(ServedTest, TheDensityReadGoesToTheCallerAndTheStateOnlyOnSuccess) {
    auto& firmware = Open(kKind2.major, kKind2.minor);
    g_scannerOn = 1;
    // Set in the simulated device, not in the library, so 99 can reach the caller and g_density
    // only through the read.
    firmware.state.density = 99;
    uint8_t density = 0;
    EXPECT_EQ(VQ_GetDensity(&density), 0);
    EXPECT_EQ(density, 99);
    EXPECT_EQ(g_density, 99);

    firmware.state.density = 10;
    FailRequest(0xC4, true);
    // Differs from both the device's 10 and the stored 99, so a write from either source would
    // show after the failed read.
    density = 55;
    EXPECT_EQ(VQ_GetDensity(&density), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(density, 55);
    EXPECT_EQ(g_density, 99);
}

TEST_F(ServedTest, OnNoSupportedModelNothingIsTakenFromTheCallersVariables) {
    Open(kKind7.major);
    // With the scanner marked on, the answers below come from the missing support and not from the
    // scanner being off.
    g_scannerOn = 1;
    uint8_t density = 33;
    EXPECT_EQ(VQ_GetDensity(&density), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(density, 33);
    // 127 is the density the session starts with; neither the read nor the refused 20 may change
    // it.
    EXPECT_EQ(g_density, 127);
    EXPECT_EQ(VQ_SetDensity(20), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(g_density, 127);
    uint8_t major = 44;
    EXPECT_EQ(VQ_GetFirmwareMajorVersion(&major), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(major, 44);
    EXPECT_EQ(VQ_ScannerOff(), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_MotorStart(), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(g_motorRunning, 0);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ServedTest, TheVersionsComeFromTheDeviceAndLeaveTheOpensMajorByte) {
    auto& firmware = Open(0xE3, 0x12);
    // The device's version is changed after the open, so bytes read afresh can be told from those
    // the open saw.
    firmware.state.firmware_major = 0xE2;
    firmware.state.firmware_minor = 0x05;
    uint16_t word = 0;
    uint8_t major = 0, minor = 0;
    EXPECT_EQ(VQ_GetFirmwareVersion(&word), 0);
    EXPECT_EQ(VQ_GetFirmwareMajorVersion(&major), 0);
    EXPECT_EQ(VQ_GetFirmwareMinorVersion(&minor), 0);
    // The major byte is the high half and the minor byte the low half: 0xE2 and 0x05 make 0xE205.
    EXPECT_EQ(word, 0xE205);
    EXPECT_EQ(major, 0xE2);
    EXPECT_EQ(minor, 0x05);
    // The version reads do not refresh this global; it keeps the 0xE3 found by the open.
    EXPECT_EQ(g_firmwareMajor, 0xE3);
}

TEST_F(ServedTest, OldRK220FirmwareHasAOneByteVersionAndNoMinorByte) {
    Open(0x8A);
    uint16_t word = 0xFFFF;
    EXPECT_EQ(VQ_GetFirmwareVersion(&word), 0);
    // The single version byte lands in the low half. Starting from 0xFFFF shows that the high half
    // is cleared as well.
    EXPECT_EQ(word, 0x008A);
    // The version read above did send requests, so they are cleared before checking that the minor
    // read sends none.
    bus.clear_transcript();
    uint8_t minor = 0x77;
    EXPECT_EQ(VQ_GetFirmwareMinorVersion(&minor), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(minor, 0x77);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ServedTest, FailedReadsWriteNothingToTheCaller) {
    Open(kKind2.major, kKind2.minor);
    struct Case {
        uint8_t code;
        std::function<int(uint8_t&)> call;
    };
    const Case cases[] = {
        {0x54, [](uint8_t& b) { return VQ_GetUSBSpeed(&b); }},
        {0x53, [](uint8_t& b) { return VQ_GetFirmwareMajorVersion(&b); }},
        {0x50, [](uint8_t& b) { return VQ_GetFirmwareMinorVersion(&b); }},
    };
    for (const Case& c : cases) {
        // Arms a single failure, which this pass's call uses up, so the passes do not affect each
        // other.
        FailRequest(c.code, true);
        uint8_t byte = 0x5A;
        EXPECT_EQ(c.call(byte), TOLMARIX_DEVICE_ERROR) << int(c.code);
        EXPECT_EQ(byte, 0x5A) << int(c.code);
    }
}

TEST_F(ServedTest, NullOutPointersAnswerEightAndSendNothing) {
    Open(kKind1.major, kKind1.minor);
    // Rules out the scanner-off answer 6, so that the 8 comes from the null pointer.
    g_scannerOn = 1;
    EXPECT_EQ(VQ_GetUSBSpeed(nullptr), 8);
    EXPECT_EQ(VQ_IsPaper(nullptr), 8);
    EXPECT_EQ(VQ_GetFirmwareVersion(nullptr), 8);
    EXPECT_EQ(VQ_GetFirmwareMajorVersion(nullptr), 8);
    EXPECT_EQ(VQ_GetFirmwareMinorVersion(nullptr), 8);
    EXPECT_EQ(VQ_GetDensity(nullptr), 8);
    EXPECT_EQ(VQ_GetLedBright(nullptr), 8);
    EXPECT_EQ(VQ_GetImageDPI(nullptr), 8);
    EXPECT_EQ(VQ_GetUseHold(nullptr), 8);
    EXPECT_EQ(VQ_GetStatus(nullptr), 8);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ServedTest, UseHoldAndResolutionAreTheLibrarysState) {
    Open(kKind1.major, kKind1.minor);
    uint32_t value = 7;
    EXPECT_EQ(VQ_GetUseHold(&value), 0);
    EXPECT_EQ(value, 0u);
    // Any nonzero value is meant to read back as 1: the 5 passed in is not kept as it is.
    EXPECT_EQ(VQ_SetUseHold(5), 0);
    EXPECT_EQ(VQ_GetUseHold(&value), 0);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(VQ_GetImageDPI(&value), 0);
    EXPECT_EQ(value, 200u);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ServedTest, TheRotateOptionWorksClosedForTheRK220FamilyOnly) {
    Open(kKind1.major, kKind1.minor);
    // The close keeps the model code, and the option is checked against that code, so it can still
    // be set without a link.
    ASSERT_EQ(VQ_DeviceClose(), 0);
    EXPECT_EQ(VQ_SetRotateImage(1), 0);
    EXPECT_EQ(g_rotateImage, 1);
    g_modelCode = 5;
    EXPECT_EQ(VQ_SetRotateImage(180), 0);
    EXPECT_EQ(g_rotateImage, 180);
    // Model code 4 is refused, and the rotation stays at the 180 accepted for code 5.
    g_modelCode = 4;
    EXPECT_EQ(VQ_SetRotateImage(0), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(g_rotateImage, 180);
}

struct LedCase {
    uint8_t major, minor;
    std::vector<std::string> sent;  // with the scanner on; empty: the answer is 7
};

// GoogleTest finds this by argument-dependent lookup and prints the named fields when a case
// fails.
void PrintTo(const LedCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "major", c.major, "minor", c.minor, "sent", c.sent);
}

class LedBrightTest : public testing::ScannerTest,
                      public ::testing::WithParamInterface<LedCase> {};

// Plants a marker byte in the simulated parameter block, reads it with the scanner on, then
// repeats the call with the scanner off.
TEST_P(LedBrightTest, ReadsTheLedByteOfTheModelsParameterBlock) {
    const LedCase c = GetParam();
    auto& firmware = Open(c.major, c.minor);
    // Index 15 is the last byte of the 16-byte block; the 20-byte block of the RK350 simulation
    // has it at index 19. The cast below yields null for the other firmware, which then needs only
    // this line.
    firmware.state.current.adc[15] = 0xA5;
    if (auto* rk350 = dynamic_cast<sim::Rk350Scanner*>(&firmware)) rk350->rk350.tri_adc.current[19] = 0xA5;
    g_scannerOn = 1;
    uint8_t led = 0;
    EXPECT_EQ(VQ_GetLedBright(&led), c.sent.empty() ? 7 : 0);
    // Where the model has no LED byte, the variable keeps its initial 0.
    EXPECT_EQ(led, c.sent.empty() ? 0 : 0xA5);
    EXPECT_EQ(Sent(), c.sent);

    // Only the second command set's models want the scanner on.
    g_scannerOn = 0;
    bus.clear_transcript();
    const int off = VQ_GetLedBright(&led);
    // The emptiness test must come first, because sent[0] does not exist for unsupported models.
    // The kind is checked too, since kind 1 models also use the 16-byte read but answer with the
    // scanner off.
    if (!c.sent.empty() && c.sent[0] == In(0x52, 16) && g_interfaceKind == 2) {
        EXPECT_EQ(off, 6);
        EXPECT_THAT(Sent(), IsEmpty());
    } else {
        EXPECT_EQ(off, c.sent.empty() ? 7 : 0);
    }
}

// No name generator is given, so the cases are named by their position and reordering the rows
// changes which test a number refers to.
INSTANTIATE_TEST_SUITE_P(
    Models, LedBrightTest,
    ::testing::Values(LedCase{0xF0, 0, {In(0xF0, 20)}}, LedCase{0xE2, 0x10, {In(0x52, 16)}},
                      LedCase{0xF2, 0, {In(0xF0, 20)}}, LedCase{0xE4, 0, {}},
                      LedCase{0xE3, 0x17, {In(0x52, 16)}}, LedCase{0xB4, 0, {In(0x52, 16)}},
                      LedCase{0xD1, 0, {In(0x52, 16)}}, LedCase{0xB7, 0, {In(0x52, 16)}},
                      LedCase{0xB3, 0, {In(0x52, 16)}}, LedCase{0x8D, 0, {}}));

}  // namespace
}  // namespace tolmarix
