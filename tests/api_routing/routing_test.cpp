// Every export that routes through the connected model's operations table: with a recording table
// installed for the model code, which member it calls with which arguments; with the member null,
// what it answers by itself; with the link closed, 4 unless the export works without it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "api/identification.h"
#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "device/usb_link.h"
#include "support/sim_fixture.h"
#include "tests/api_routing/recorded_calls.h"
#include "tests/api_routing/recording_table.h"
#include "tolmarix.h"

namespace tolmarix {
namespace {

using testing::Arg;
using testing::Call;
using testing::kRecordedAnswer;
using testing::RecordedCalls;

// Distinct values per argument position, so that a swapped or dropped argument shows.
constexpr uint32_t kA = 0x101, kB = 0x202, kC = 0x303, kD = 0x404;
// Byte values for the exports with byte parameters. The values above do not fit in a byte, so an
// export that narrowed one would turn 0x101 into 0x01 and fail the comparison.
constexpr uint8_t k1 = 0x11, k2 = 0x22, k3 = 0x33, k4 = 0x44, k5 = 0x55, k6 = 0x66;
char kPath1[] = "first.bmp";
char kPath2[] = "second.bmp";
// These live at namespace scope so that their addresses are fixed: a row's lambda passes an
// address and the same row lists that address as the expected argument.
ScanImage g_front, g_back;
// Valid sizes but no pixels. When the saveBMP member is null, the library's own writer takes over,
// and the missing data makes it answer TOLMARIX_NO_IMAGE_DATA instead of saving an image.
ScanImage g_noData8{16, 4, 8, nullptr}, g_noData16{16, 4, 16, nullptr};
uint32_t g_long;
uint8_t g_b1, g_b2, g_b3, g_b4;
double g_angle;
uint8_t g_serial[24];
uint32_t g_table[30];
uint32_t g_grey[3];

// Builds the expected call in the form the recorder logs. Arguments pass through Arg, as they do
// in the recording table, so both sides are converted in the same way before they are compared.
// Without a list, the expected call has no arguments.
Call C(const char* member, std::initializer_list<Arg> args = {}) {
    Call call{member, {}};
    for (const Arg& a : args) call.args.push_back(a.value);
    return call;
}

// One row of the table below: an export called with fixed arguments and the answers expected of it
// in the three situations the tests set up, namely member present, member null and link closed.
struct Routing {
    const char* name;
    // Runs only from RoutingTest::Run, after the table and the model code are in place; building
    // the array calls no export.
    std::function<int()> call;
    Call member;                            // the member the export calls, with its arguments
    int unserved = TOLMARIX_NOT_SUPPORTED;  // what the export answers when the member is null
    // True when the export must answer TOLMARIX_DEVICE_ERROR on a closed link; false when it must
    // reach the member even then.
    bool openTest = true;
};

// GoogleTest prints a parameter through this operator, so a failing case is reported by its
// export's name instead of as raw bytes. It has to stay in the same namespace as Routing to be
// found.
std::ostream& operator<<(std::ostream& os, const Routing& r) { return os << r.name; }

// A new routed export needs a row here, with the lambda's arguments repeated in the expected call.
// Leave the last two fields out for the usual case: TOLMARIX_NOT_SUPPORTED without the member, and
// an open link required. SetPaperOutSpeed, CalibrationNew and DeskewFile also work with the link
// closed. The save and hold rows name another answer because the library does that work itself
// when the member is null. Values such as 0x1FF, 0xFFFFFFFF and -1 check that wide and negative
// arguments arrive unchanged. An export may have several rows, as Calibration2 has for kinds 0 and
// 3.
const Routing kRoutings[] = {
    // --- open and state -------------------------------------------------------------------------
    {"GetStatus", [] { return VQ_GetStatus(&g_long); }, C("getStatus", {&g_long})},
    {"GetIRSensorStatus", [] { return VQ_GetIRSensorStatus(&g_long); },
     C("getIRSensorStatus", {&g_long})},
    {"SetUsbCheck", [] { return VQ_SetUsbCheck(); }, C("setUsbCheck")},
    {"SetUsbCheckOption", [] { return VQ_SetUsbCheckOption(kA, kB); },
     C("setUsbCheckOption", {kA, kB})},

    // --- settings -------------------------------------------------------------------------------
    {"SetAdcConfig", [] { return VQ_SetAdcConfig(k1, k2, k3, k4); },
     C("setAdcConfig", {k1, k2, k3, k4})},
    {"GetAdcConfig", [] { return VQ_GetAdcConfig(&g_b1, &g_b2, &g_b3, &g_b4); },
     C("getAdcConfig", {&g_b1, &g_b2, &g_b3, &g_b4})},
    {"SetAdcParam0", [] { return VQ_SetAdcParam0(k1, k2, k3, k4); },
     C("setAdcParam0", {k1, k2, k3, k4})},
    {"GetAdcParam0", [] { return VQ_GetAdcParam0(&g_b1, &g_b2, &g_b3, &g_b4); },
     C("getAdcParam0", {&g_b1, &g_b2, &g_b3, &g_b4})},
    {"SetAdcParam1", [] { return VQ_SetAdcParam1(k1, k2, k3, k4); },
     C("setAdcParam1", {k1, k2, k3, k4})},
    {"GetAdcParam1", [] { return VQ_GetAdcParam1(&g_b1, &g_b2, &g_b3, &g_b4); },
     C("getAdcParam1", {&g_b1, &g_b2, &g_b3, &g_b4})},
    {"SetAdcParam2", [] { return VQ_SetAdcParam2(k1, k2, k3, k4); },
     C("setAdcParam2", {k1, k2, k3, k4})},
    {"GetAdcParam2", [] { return VQ_GetAdcParam2(&g_b1, &g_b2, &g_b3, &g_b4); },
     C("getAdcParam2", {&g_b1, &g_b2, &g_b3, &g_b4})},
    {"SetColorAdcParam", [] { return VQ_SetColorAdcParam(k1, k2, k3, k4, k5, k6); },
     C("setColorAdcParam", {k1, k2, k3, k4, k5, k6})},
    {"GetColorAdcParam", [] { return VQ_GetColorAdcParam(k1, k2, &g_b1, &g_b2, &g_b3, &g_b4); },
     C("getColorAdcParam", {k1, k2, &g_b1, &g_b2, &g_b3, &g_b4})},
    {"SetThresholdColor", [] { return VQ_SetThresholdColor(k1, k2, k3, k4); },
     C("setThresholdColor", {k1, k2, k3, k4})},
    {"GetThresholdColor", [] { return VQ_GetThresholdColor(k1, &g_b1, &g_b2, &g_b3); },
     C("getThresholdColor", {k1, &g_b1, &g_b2, &g_b3})},
    {"SetLedBright", [] { return VQ_SetLedBright(k1); }, C("setLedBright", {k1})},
    {"SetColorLedBright", [] { return VQ_SetColorLedBright(k1, k2, k3); },
     C("setColorLedBright", {k1, k2, k3})},
    {"GetColorLedBright", [] { return VQ_GetColorLedBright(k1, k2, &g_b1); },
     C("getColorLedBright", {k1, k2, &g_b1})},
    {"LEDOn", [] { return VQ_LEDOn(); }, C("ledOn")},
    {"LEDOff", [] { return VQ_LEDOff(); }, C("ledOff")},
    {"SetMotorSpeed", [] { return VQ_SetMotorSpeed(kA); }, C("setMotorSpeed", {kA})},
    {"SetMotorDir", [] { return VQ_SetMotorDir(0x1FF); }, C("setMotorDir", {0x1FF})},
    {"GetMotorDir", [] { return VQ_GetMotorDir(&g_long); }, C("getMotorDir", {&g_long})},
    {"SetPaperOutSpeed", [] { return VQ_SetPaperOutSpeed(kA); }, C("setPaperOutSpeed", {kA}),
     TOLMARIX_NOT_SUPPORTED, false},
    {"SetScanEjectSpeedandDir", [] { return VQ_SetScanEjectSpeedandDir(kA, kB, kC); },
     C("setScanEjectSpeedandDir", {kA, kB, kC})},

    // --- calibration ----------------------------------------------------------------------------
    {"Calibration", [] { return VQ_Calibration(kA); }, C("calibration", {kA})},
    {"Calibration2_Kind0", [] { return VQ_Calibration2(kA, 0); }, C("calibration2", {kA, 0})},
    {"Calibration2_Kind3", [] { return VQ_Calibration2(kA, 3); }, C("calibration2", {kA, 3})},
    {"CalibrationNew", [] { return VQ_CalibrationNew(kA, 0xFFFFFFFFu, kC); },
     C("calibrationNew", {kA, 0xFFFFFFFFu, kC}), TOLMARIX_NOT_SUPPORTED, false},
    {"IRSensorCalibration", [] { return VQ_IRSensorCalibration(kA, kB); },
     C("irSensorCalibration", {kA, kB})},
    {"DcMotorCalibartion", [] { return VQ_DcMotorCalibartion(); }, C("dcMotorCalibartion")},
    {"UseSensitivity", [] { return VQ_UseSensitivity(kA); }, C("useSensitivity", {kA})},
    {"SetSensitivity", [] { return VQ_SetSensitivity(kA); }, C("setSensitivity", {kA})},
    {"SetUserSensitivity", [] { return VQ_SetUserSensitivity(kA, kB, kC, kD, k5); },
     C("setUserSensitivity", {kA, kB, kC, kD, k5})},
    {"GetUserSensitivity", [] { return VQ_GetUserSensitivity(kA, g_table); },
     C("getUserSensitivity", {kA, g_table})},

    // --- image files ----------------------------------------------------------------------------
    // Records without data: the library's grey writer answers 11.
    {"SaveBMP_8Bits", [] { return VQ_SaveBMP(kPath1, &g_noData8, 2); },
     C("saveBMP", {kPath1, &g_noData8, 2}), TOLMARIX_NO_IMAGE_DATA},
    {"SaveBMP_16Bits", [] { return VQ_SaveBMP(kPath1, &g_noData16, 2); },
     C("saveBMP", {kPath1, &g_noData16, 2}), TOLMARIX_NO_IMAGE_DATA},
    {"SaveBMP16", [] { return VQ_SaveBMP16(kPath1, &g_front, 2); },
     C("saveBMP16", {kPath1, &g_front, 2})},

    // --- firmware and device memory -------------------------------------------------------------
    {"FirmwareUpdate", [] { return VQ_FirmwareUpdate(kPath1); }, C("firmwareUpdate", {kPath1})},
    {"GetSerial", [] { return VQ_GetSerial(g_serial); }, C("getSerial", {g_serial})},
    {"SetSerial", [] { return VQ_SetSerial(g_serial); }, C("setSerial", {g_serial})},

    // --- image parameters -----------------------------------------------------------------------
    {"SetImageDPI", [] { return VQ_SetImageDPI(300); }, C("setImageDPI", {300})},
    {"SetPixelDataSize", [] { return VQ_SetPixelDataSize(kA); }, C("setPixelDataSize", {kA})},
    {"GetPixelDataSize", [] { return VQ_GetPixelDataSize(&g_long); },
     C("getPixelDataSize", {&g_long})},
    {"SetLineNumber", [] { return VQ_SetLineNumber(kA); }, C("setLineNumber", {kA})},
    {"GetLineNumber", [] { return VQ_GetLineNumber(&g_long); }, C("getLineNumber", {&g_long})},
    {"SetScanColor", [] { return VQ_SetScanColor(0x1FF); }, C("setScanColor", {0x1FF})},
    {"GetScanColor", [] { return VQ_GetScanColor(&g_long); }, C("getScanColor", {&g_long})},
    {"SetGrayOption0", [] { return VQ_SetGrayOption0(k1); }, C("setGrayOption0", {k1})},
    {"SetGrayOption1", [] { return VQ_SetGrayOption1(k1, k2, k3); },
     C("setGrayOption1", {k1, k2, k3})},
    {"SetGrayOption2", [] { return VQ_SetGrayOption2(k1, k2, k3); },
     C("setGrayOption2", {k1, k2, k3})},
    {"GetGrayOption", [] { return VQ_GetGrayOption(g_grey); }, C("getGrayOption", {g_grey})},
    {"CropOption", [] { return VQ_CropOption(kA); }, C("cropOption", {kA})},
    {"DeskewOption", [] { return VQ_DeskewOption(kA); }, C("deskewOption", {kA})},
    {"GetDeskewImage", [] { return VQ_GetDeskewImage(&g_front, &g_back, &g_angle); },
     C("getDeskewImage", {&g_front, &g_back, &g_angle})},
    {"DeskewFile", [] { return VQ_DeskewFile(kPath1); }, C("deskewFile", {kPath1}),
     TOLMARIX_NOT_SUPPORTED, false},

    // --- print head -----------------------------------------------------------------------------
    {"TPHMove", [] { return VQ_TPHMove(); }, C("tphMove")},
    {"SetTPHMoveSpeed", [] { return VQ_SetTPHMoveSpeed(0x21, -2); },
     C("setTPHMoveSpeed", {0x21, -2})},
    {"TPHPrint", [] { return VQ_TPHPrint(kA, kB); }, C("tphPrint", {kA, kB})},
    {"TPHPrintA4", [] { return VQ_TPHPrintA4(kA, kB, kC, kD); },
     C("tphPrintA4", {kA, kB, kC, kD})},
    {"TPHPrintDirection", [] { return VQ_TPHPrintDirection(kA, kB, kC); },
     C("tphPrintDirection", {kA, kB, kC})},
    {"TPHSaveData_Image0", [] { return VQ_TPHSaveData(kPath1, 0); }, C("tphSaveData", {kPath1, 0})},
    {"TPHSaveData_Image1", [] { return VQ_TPHSaveData(kPath1, 1); }, C("tphSaveData", {kPath1, 1})},
    {"TPHSaveData_Image5", [] { return VQ_TPHSaveData(kPath1, 5); }, C("tphSaveData", {kPath1, 5})},
    {"TPHSaveRAMBuf", [] { return VQ_TPHSaveRAMBuf(&g_front); }, C("tphSaveRAMBuf", {&g_front})},

    // --- scan -----------------------------------------------------------------------------------
    {"Scan", [] { return VQ_Scan(kPath1); }, C("scan", {kPath1})},
    {"ScanBuf", [] { return VQ_ScanBuf(&g_front); }, C("scanBuf", {&g_front})},
    {"ScanSelect", [] { return VQ_ScanSelect(kPath1, kPath2, kC); },
     C("scanSelect", {kPath1, kPath2, kC})},
    {"ScanSelectBuf", [] { return VQ_ScanSelectBuf(&g_front, &g_back, kC); },
     C("scanSelectBuf", {&g_front, &g_back, kC})},
    {"ScanSelectBuf16", [] { return VQ_ScanSelectBuf16(&g_front, &g_back, kC); },
     C("scanSelectBuf16", {&g_front, &g_back, kC})},
    {"ReadScan", [] { return VQ_ReadScan(&g_front, kA); }, C("readScan", {&g_front, kA})},
    {"ReadScanEndStatus", [] { return VQ_ReadScanEndStatus(&g_long); },
     C("readScanEndStatus", {&g_long})},
    {"ReadScanSelectImage", [] { return VQ_ReadScanSelectImage(&g_front, kA); },
     C("readScanSelectImage", {&g_front, kA})},
    {"ScanPaperEject", [] { return VQ_ScanPaperEject(kA, 0xFFFFFFFFu, kC); },
     C("scanPaperEject", {kA, 0xFFFFFFFFu, kC})},
    {"TphScanBuf", [] { return VQ_TphScanBuf(&g_front, 0x11, 0x222, -1); },
     C("tphScanBuf", {&g_front, 0x11, 0x222, -1})},

    // --- sheet ----------------------------------------------------------------------------------
    {"Eject", [] { return VQ_Eject(kA); }, C("eject", {kA})},
    {"Reject", [] { return VQ_Reject(kA); }, C("reject", {kA})},
    {"EjectLength", [] { return VQ_EjectLength(kA); }, C("ejectLength", {kA})},
    {"RejectLength", [] { return VQ_RejectLength(kA); }, C("rejectLength", {kA})},
    // Without the member the library keeps the flag itself.
    {"SetUseHold", [] { return VQ_SetUseHold(kA); }, C("setUseHold", {kA}), TOLMARIX_OK},
    {"GetUseHold", [] { return VQ_GetUseHold(&g_long); }, C("getUseHold", {&g_long}), TOLMARIX_OK},
    {"SetHoldEjectSleepTime", [] { return VQ_SetHoldEjectSleepTime(kA); },
     C("setHoldEjectSleepTime", {kA})},
};

// Value initialisation leaves each member null. Installing this table differs from installing
// nullptr: here the code has a table with nothing in it, whereas nullptr takes the test table away
// again.
constexpr ModelOperations kNoOperations{};

// SimTest is already the fixture base, so the parameter comes in through WithParamInterface.
// GetParam() is the row under test, and each TEST_P body runs once per row.
class RoutingTest : public testing::SimTest, public ::testing::WithParamInterface<Routing> {
protected:
    // Only puts a device on the bus. The link stays closed until a test calls Usb_Open, which the
    // closed-link test relies on.
    RoutingTest() { bus.add_device().set_model(std::make_shared<sim::FirmwareModel>()); }
    // The log is shared between tests and outlives the fixture.
    ~RoutingTest() override { RecordedCalls().clear(); }

    // Runs the export as model code `model` with `table` installed for it.
    int Run(int model, const ModelOperations& table) {
        // The table goes in before the call and comes out after it, so a round leaves no test
        // table behind for the next code or the next test.
        InstallOperationsForTests(model, &table);
        // Set directly, in place of the identification an open would do. This also allows codes
        // that no scanner is identified as, such as 0 and 6.
        g_modelCode = model;
        // Derived from the code just set, so that the two globals agree for each model in the
        // loop.
        g_interfaceKind = InterfaceKindFromModel(model);
        // Cleared right before the call, so the log afterwards holds what this one export caused.
        // It is not cleared after the call, because the callers inspect it once Run has returned.
        RecordedCalls().clear();
        const int answer = GetParam().call();
        InstallOperationsForTests(model, nullptr);
        return answer;
    }
    // Takes the answer from Run and must be used before the next Run, which clears the log. It
    // checks three things: the member's answer came back unchanged, exactly one member was called,
    // and its name and arguments match the row.
    void ExpectTheMemberCalled(int answer) {
        EXPECT_EQ(answer, kRecordedAnswer);
        // Fatal, because the next line reads the first entry and an empty log has none.
        ASSERT_EQ(RecordedCalls().size(), 1u);
        EXPECT_EQ(RecordedCalls()[0], GetParam().member);
    }
};

// Every code, those without a driver too: the table decides, not the code.
TEST_P(RoutingTest, CallsTheConnectedModelsMemberWithItsArgumentsAndPassesTheAnswerOn) {
    // Opened once for all eleven codes; Run changes only the globals and the table between rounds,
    // not the link.
    ASSERT_EQ(Usb_Open(), 1);
    for (int model = 0; model <= 10; ++model) {
        SCOPED_TRACE(::testing::Message() << "model code " << model);
        // For the GetStatus row, for example, each code must log one getStatus call with the
        // address of g_long and return kRecordedAnswer.
        ExpectTheMemberCalled(Run(model, testing::RecordingTable()));
    }
}

TEST_P(RoutingTest, AnswersByItselfWhenTheMemberIsNull) {
    ASSERT_EQ(Usb_Open(), 1);
    for (int model = 0; model <= 10; ++model) {
        SCOPED_TRACE(::testing::Message() << "model code " << model);
        // Mostly TOLMARIX_NOT_SUPPORTED. The two SaveBMP rows expect TOLMARIX_NO_IMAGE_DATA from
        // the library's writer, and SetUseHold and GetUseHold expect TOLMARIX_OK because the
        // library's own flag serves them.
        EXPECT_EQ(Run(model, kNoOperations), GetParam().unserved);
        EXPECT_THAT(RecordedCalls(), ::testing::IsEmpty());
    }
}

// There is no Usb_Open here: the device is on the bus, but the link to it is never opened.
TEST_P(RoutingTest, WithTheLinkClosedOnlyTheExportsWithoutAnOpenTestRoute) {
    for (int model = 0; model <= 10; ++model) {
        SCOPED_TRACE(::testing::Message() << "model code " << model);
        // The full table is installed on purpose. Since the member exists, an error answer can
        // only come from the link check and not from a missing operation.
        const int answer = Run(model, testing::RecordingTable());
        if (!GetParam().openTest) {
            ExpectTheMemberCalled(answer);
        } else {
            // The empty log matters as much as the answer: the link has to be checked before the
            // member is called, not after.
            EXPECT_EQ(answer, TOLMARIX_DEVICE_ERROR);
            EXPECT_THAT(RecordedCalls(), ::testing::IsEmpty());
        }
    }
}

// The row's name becomes the last part of the test name. GoogleTest accepts only letters, digits
// and underscores there and needs each name to be unique, which is why repeated exports carry
// suffixes such as _Kind0 and _Kind3.
INSTANTIATE_TEST_SUITE_P(Exports, RoutingTest, ::testing::ValuesIn(kRoutings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolmarix
