// Every export that routes by model code, for every model code: which driver entry it reaches
// with which arguments, or what it answers by itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "api/identification.h"
#include "core/connection_state.h"
#include "device/usb_link.h"
#include "support/sim_fixture.h"
#include "tests/api_routing/recorded_calls.h"
#include "tolmarix.h"

namespace tolmarix {
namespace {

using testing::Arg;
using testing::Call;
using testing::kRecordedAnswer;
using testing::RecordedCalls;

// Distinct values per argument position, so that a swapped or dropped argument shows.
constexpr uint32_t kA = 0x101, kB = 0x202, kC = 0x303, kD = 0x404;
constexpr uint8_t k1 = 0x11, k2 = 0x22, k3 = 0x33, k4 = 0x44, k5 = 0x55, k6 = 0x66;
char kPath1[] = "first.bmp";
char kPath2[] = "second.bmp";
ScanImage g_front, g_back;
ScanImage g_noData8{16, 4, 8, nullptr}, g_noData16{16, 4, 16, nullptr};
uint32_t g_long;
uint8_t g_b1, g_b2, g_b3, g_b4;
double g_angle;
uint8_t g_serial[24];
uint32_t g_table[30];
uint32_t g_grey[3];

// An argument the export makes itself (a variable of its own): any non-null address.
constexpr uint64_t kAnyAddress = 0xA11A11A11A11ull;

Call C(const char* entry, std::initializer_list<Arg> args = {}) {
    Call call{entry, {}};
    for (const Arg& a : args) call.args.push_back(a.value);
    return call;
}

bool Matches(const Call& actual, const Call& expected) {
    if (actual.entry != expected.entry || actual.args.size() != expected.args.size()) return false;
    for (size_t i = 0; i < actual.args.size(); ++i) {
        const bool any = expected.args[i] == kAnyAddress && actual.args[i] != 0;
        if (!any && actual.args[i] != expected.args[i]) return false;
    }
    return true;
}

struct Routing {
    const char* name;
    std::function<int()> call;
    std::vector<std::pair<int, Call>> routes;  // a model code not listed reaches no entry
    int unrouted = TOLMARIX_NOT_SUPPORTED;     // what those codes answer (0 and 6 included)
    std::vector<std::pair<int, int>> answers = {};  // codes that answer otherwise
    bool openTest = true;
};

std::ostream& operator<<(std::ostream& os, const Routing& r) { return os << r.name; }

// The nine drivers' model codes.
std::vector<std::pair<int, Call>> All(std::initializer_list<std::pair<int, Call>> routes) {
    return routes;
}

const Routing kRoutings[] = {
    // --- exports of (nearly) every driver ----------------------------------------------------
    {"Calibration", [] { return VQ_Calibration(kA); },
     All({{1, C("RK350_VQ_Calibration")}, {2, C("RK220_VQ_Calibration", {kA})},
          {3, C("RK370XE_VQ_Calibration")}, {4, C("RK220K_VQ_Calibration", {kA})},
          {5, C("RK220G_VQ_Calibration", {kA})}, {7, C("PTW5_VQ_Calibration")},
          {8, C("A6_VQ_Calibration", {kA})}, {9, C("LV800_VQ_Calibration")},
          {10, C("LV800N_VQ_Calibration")}})},
    {"SetPixelDataSize", [] { return VQ_SetPixelDataSize(kA); },
     All({{1, C("RK350_VQ_PixelDataSize", {kA})}, {2, C("RK220_VQ_SetPixelDataSize", {kA})},
          {3, C("RK370_VQ_PixelDataSize", {kA})}, {4, C("RK220K_VQ_SetPixelDataSize", {kA})},
          {5, C("RK220G_VQ_SetPixelDataSize", {kA})}, {7, C("PTW5_VQ_SetPixelDataSize", {kA})},
          {8, C("A6_VQ_SetPixelDataSize", {kA})}, {9, C("LV800_VQ_PixelDataSize", {kA})},
          {10, C("LV800N_VQ_PixelDataSize", {kA})}})},
    {"GetPixelDataSize", [] { return VQ_GetPixelDataSize(&g_long); },
     All({{1, C("RK350_VQ_GetPixelDataSize", {&g_long})},
          {2, C("RK220_VQ_GetPixelDataSize", {&g_long})},
          {3, C("RK370_VQ_GetPixelDataSize", {&g_long})},
          {4, C("RK220K_VQ_GetPixelDataSize", {&g_long})},
          {5, C("RK220G_VQ_GetPixelDataSize", {&g_long})},
          {7, C("PTW5_VQ_GetPixelDataSize", {&g_long})},
          {8, C("A6_VQ_GetPixelDataSize", {&g_long})},
          {9, C("LV800_VQ_GetPixelDataSize", {&g_long})},
          {10, C("LV800N_VQ_GetPixelDataSize", {&g_long})}})},
    {"SetLineNumber", [] { return VQ_SetLineNumber(kA); },
     All({{1, C("RK350_VQ_SetLineNumber", {kA})}, {2, C("RK220_VQ_SetLineNumber", {kA})},
          {3, C("RK370XE_VQ_SetLineNumber", {kA})}, {4, C("RK220K_VQ_SetLineNumber", {kA})},
          {5, C("RK220G_VQ_SetLineNumber", {kA})}, {7, C("PTW5_VQ_SetLineNumber", {kA})},
          {8, C("A6_VQ_SetLineNumber", {kA})}, {9, C("LV800_VQ_SetLineNumber", {kA})},
          {10, C("LV800N_VQ_SetLineNumber", {kA})}})},
    {"GetLineNumber", [] { return VQ_GetLineNumber(&g_long); },
     All({{1, C("RK350_VQ_GetLineNumber", {&g_long})}, {2, C("RK220_VQ_GetLineNumber", {&g_long})},
          {3, C("RK370XE_VQ_GetLineNumber", {&g_long})},
          {4, C("RK220K_VQ_GetLineNumber", {&g_long})},
          {5, C("RK220G_VQ_GetLineNumber", {&g_long})}, {7, C("PTW5_VQ_GetLineNumber", {&g_long})},
          {8, C("A6_VQ_GetLineNumber", {&g_long})}, {9, C("LV800_VQ_GetLineNumber", {&g_long})},
          {10, C("LV800N_VQ_GetLineNumber", {&g_long})}})},
    {"Scan", [] { return VQ_Scan(kPath1); },
     All({{1, C("RK350_VQ_Scan", {kPath1})}, {2, C("RK220_VQ_Scan", {kPath1, 0, 0})},
          {3, C("RK370XE_VQ_Scan", {kPath1})}, {5, C("RK220G_VQ_Scan", {kPath1, 0, 0})},
          {7, C("PTW5_VQ_Scan", {kPath1})}, {8, C("A6_VQ_Scan", {kPath1})},
          {9, C("LV800_VQ_Scan", {kPath1})}, {10, C("LV800N_VQ_Scan", {kPath1})}})},
    {"ScanBuf", [] { return VQ_ScanBuf(&g_front); },
     All({{1, C("RK350_VQ_ScanBuf", {&g_front})}, {2, C("RK220_VQ_ScanBuf", {&g_front, 0, 0})},
          {3, C("RK370_VQ_ScanBuf", {&g_front})}, {4, C("RK220K_VQ_ScanBuf", {&g_front})},
          {5, C("RK220G_VQ_ScanBuf", {&g_front, 0, 0})}, {7, C("PTW5_VQ_ScanBuf", {&g_front})},
          {8, C("A6_VQ_ScanBuf", {&g_front})}, {9, C("LV800_VQ_ScanBuf", {&g_front})},
          {10, C("LV800N_VQ_ScanBuf", {&g_front})}})},
    {"ScanSelect", [] { return VQ_ScanSelect(kPath1, kPath2, kC); },
     All({{1, C("RK350_VQ_ScanSelect", {kPath1, kPath2, kC})},
          {2, C("RK220_VQ_ScanSelect", {kPath1, kPath2, kC})},
          {5, C("RK220G_VQ_ScanSelect", {kPath1, kPath2, kC})},
          {7, C("PTW5_VQ_ScanSelect", {kPath1, kPath2, kC})},
          {8, C("A6_VQ_ScanSelect", {kPath1, kPath2, kC})},
          {9, C("LV800_VQ_ScanSelect", {kPath1, kPath2, kC, 0})},
          {10, C("LV800N_VQ_ScanSelect", {kPath1, kPath2, kC})}})},
    {"ScanSelectBuf", [] { return VQ_ScanSelectBuf(&g_front, &g_back, kC); },
     All({{1, C("RK350_VQ_ScanSelectBuf", {&g_front, &g_back, kC})},
          {2, C("RK220_VQ_ScanSelectBuf", {&g_front, &g_back, kC})},
          {4, C("RK220K_VQ_ScanSelectBuf", {&g_front, &g_back, kC})},
          {5, C("RK220G_VQ_ScanSelectBuf", {&g_front, &g_back, kC})},
          {7, C("PTW5_VQ_ScanSelectBuf", {&g_front, &g_back, kC})},
          {8, C("A6_VQ_ScanSelectBuf", {&g_front, &g_back, kC})},
          {9, C("LV800_VQ_ScanSelectBuf", {&g_front, &g_back, kC, 0})},
          {10, C("LV800N_VQ_ScanSelectBuf", {&g_front, &g_back, kC})}})},
    {"GetSerial", [] { return VQ_GetSerial(g_serial); },
     All({{1, C("RK350_VQ_GetSerial", {g_serial})}, {2, C("RK220_VQ_GetSerial", {g_serial})},
          {3, C("RK370XE_VQ_GetSerial", {g_serial})}, {4, C("RK220K_VQ_GetSerial", {g_serial})},
          {5, C("RK220G_VQ_GetSerial", {g_serial})}, {7, C("PTW5_VQ_GetSerial", {g_serial})},
          {8, C("A6_VQ_GetSerial", {g_serial})}, {9, C("LV800_VQ_GetSerial", {g_serial})},
          {10, C("LV800N_VQ_GetSerial", {g_serial})}})},
    {"SetSerial", [] { return VQ_SetSerial(g_serial); },
     All({{1, C("RK350_VQ_SetSerial", {g_serial})}, {2, C("RK220_VQ_SetSerial", {g_serial})},
          {3, C("RK370XE_VQ_SetSerial", {g_serial})}, {4, C("RK220K_VQ_SetSerial", {g_serial})},
          {5, C("RK220G_VQ_SetSerial", {g_serial})}, {7, C("PTW5_VQ_SetSerial", {g_serial})},
          {8, C("A6_VQ_SetSerial", {g_serial})}, {9, C("LV800_VQ_SetSerial", {g_serial})},
          {10, C("LV800N_VQ_SetSerial", {g_serial})}})},
    {"Eject", [] { return VQ_Eject(kA); },
     All({{1, C("RK350_VQ_Eject", {kA})}, {2, C("RK220_VQ_Eject", {kA})},
          {3, C("RK370XE_VQ_Eject", {kA})}, {4, C("RK220K_VQ_Eject", {kA})},
          {5, C("RK220G_VQ_Eject", {kA})}, {7, C("PTW5_VQ_Eject")}, {8, C("A6_VQ_Eject", {kA})},
          {9, C("LV800_VQ_Eject", {kA})}, {10, C("LV800N_EjectRaw", {kA})}})},
    {"Reject", [] { return VQ_Reject(kA); },
     All({{1, C("RK350_VQ_Reject", {kA})}, {2, C("RK220_VQ_Reject", {kA})},
          {3, C("RK370XE_VQ_Reject", {kA})}, {4, C("RK220K_VQ_Reject", {kA})},
          {5, C("RK220G_VQ_Reject", {kA})}, {7, C("PTW5_VQ_Reject")}, {8, C("A6_VQ_Reject", {kA})},
          {9, C("LV800_VQ_Reject", {kA})}, {10, C("LV800N_RejectRaw", {kA})}})},
    {"SetMotorDir", [] { return VQ_SetMotorDir(0x1FF); },
     All({{1, C("RK350_VQ_SetMotorDir", {0x1FF})}, {2, C("RK220_VQ_SetMotorDir", {0x1FF})},
          {3, C("RK370XE_VQ_SetMotorDir", {0x1FF})}, {4, C("RK220K_VQ_SetMotorDir", {0x1FF})},
          {5, C("RK220G_VQ_SetMotorDir", {0x1FF})}, {7, C("PTW5_VQ_SetMotorDir", {0x1FF})},
          {8, C("A6_VQ_SetMotorDir", {0x1FF})}, {9, C("LV800_VQ_SetMotorDir", {0x1FF})},
          {10, C("LV800N_VQ_SetMotorDir", {0xFF})}})},
    {"GetMotorDir", [] { return VQ_GetMotorDir(&g_long); },
     All({{1, C("RK350_VQ_GetMotorDir", {&g_long})}, {2, C("RK220_VQ_GetMotorDir", {&g_long})},
          {3, C("RK370XE_VQ_GetMotorDir", {&g_long})}, {4, C("RK220K_VQ_GetMotorDir", {&g_long})},
          {5, C("RK220G_VQ_GetMotorDir", {&g_long})}, {7, C("PTW5_VQ_GetMotorDir", {&g_long})},
          {8, C("A6_VQ_GetMotorDir", {&g_long})}, {9, C("LV800_VQ_GetMotorDir", {&g_long})},
          {10, C("LV800N_VQ_GetMotorDir", {&g_long})}})},
    {"FirmwareUpdate", [] { return VQ_FirmwareUpdate(kPath1); },
     All({{1, C("RK350_VQ_FirmwareUpdate", {kPath1})}, {2, C("RK220_VQ_FirmwareUpdate", {kPath1})},
          {3, C("RK370XE_VQ_FirmwareUpdate", {kPath1})},
          {4, C("RK220K_VQ_FirmwareUpdate", {kPath1})},
          {5, C("RK220G_VQ_FirmwareUpdate", {kPath1})}, {7, C("PTW5_VQ_FirmwareUpdate", {kPath1})},
          {8, C("A6_VQ_FirmwareUpdate", {kPath1})}, {9, C("LV800_VQ_FirmwareUpdate", {kPath1})},
          {10, C("LV800N_VQ_FirmwareUpdate", {kPath1})}})},
    {"TPHPrint", [] { return VQ_TPHPrint(kA, kB); },
     All({{1, C("RK350_VQ_TPHPrint", {kA, kB})}, {2, C("RK220_VQ_TPHPrint", {kA, kB})},
          {3, C("RK370XE_VQ_TPHPrint", {kA, kB})}, {4, C("RK220K_VQ_TPHPrint", {kA, kB})},
          {5, C("RK220G_VQ_TPHPrint", {kA, kB})}, {7, C("PTW5_VQ_TPHPrint", {kA, kB})},
          {8, C("A6_VQ_TPHPrint", {kA, kB})}, {9, C("LV800_TPHPrintAdjustLength", {kA, kB})},
          {10, C("LV800N_VQ_TPHPrint", {kA, kB})}})},
    {"TPHSaveData_Image0", [] { return VQ_TPHSaveData(kPath1, 0); },
     All({{1, C("RK350_VQ_TPHSaveData", {kPath1, 0})}, {2, C("RK220_VQ_TPHSaveData", {kPath1, 0})},
          {3, C("RK370XE_VQ_TPHSaveData", {kPath1, 0, 0})},
          {4, C("RK220K_VQ_TPHSaveData", {kPath1, 0})},
          {5, C("RK220G_VQ_TPHSaveData", {kPath1, 0})}, {7, C("PTW5_SaveTPHImage0", {kPath1})},
          {8, C("A6_SaveTPHImage0", {kPath1})}, {9, C("LV800_VQ_TPHSaveData", {kPath1, 0})},
          {10, C("LV800N_SaveTPHImage0", {kPath1})}})},
    {"TPHSaveData_Image1", [] { return VQ_TPHSaveData(kPath1, 1); },
     All({{1, C("RK350_VQ_TPHSaveData", {kPath1, 1})}, {2, C("RK220_VQ_TPHSaveData", {kPath1, 1})},
          {3, C("RK370XE_VQ_TPHSaveData", {kPath1, 1, 0})},
          {4, C("RK220K_VQ_TPHSaveData", {kPath1, 1})},
          {5, C("RK220G_VQ_TPHSaveData", {kPath1, 1})}, {7, C("PTW5_SaveTPHImage1", {kPath1})},
          {8, C("A6_SaveTPHImage1", {kPath1})}, {9, C("LV800_VQ_TPHSaveData", {kPath1, 1})},
          {10, C("LV800N_SaveTPHImage1", {kPath1, kAnyAddress})}})},
    // The models that store by image number take no other number.
    {"TPHSaveData_Image5", [] { return VQ_TPHSaveData(kPath1, 5); },
     All({{1, C("RK350_VQ_TPHSaveData", {kPath1, 5})}, {2, C("RK220_VQ_TPHSaveData", {kPath1, 5})},
          {3, C("RK370XE_VQ_TPHSaveData", {kPath1, 5, 0})},
          {4, C("RK220K_VQ_TPHSaveData", {kPath1, 5})},
          {5, C("RK220G_VQ_TPHSaveData", {kPath1, 5})}, {9, C("LV800_VQ_TPHSaveData", {kPath1, 5})}}),
     TOLMARIX_NOT_SUPPORTED, {{7, 8}, {8, 8}, {10, 8}}},
    {"SetAdcParam0", [] { return VQ_SetAdcParam0(k1, k2, k3, k4); },
     All({{1, C("RK350_VQ_SetAdcParam0", {k1, k2, k3, k4})},
          {2, C("RK220_VQ_SetAdcParam0", {k1, k2, k3, k4})},
          {3, C("RK370XE_VQ_SetAdcParam0", {k1, k2, k3, k4})},
          {5, C("RK220G_VQ_SetAdcParam0", {k1, k2, k3, k4})},
          {7, C("PTW5_VQ_SetAdcParam0", {k1, k2, k3, k4})},
          {8, C("A6_VQ_SetAdcParam0", {k1, k2, k3, k4})},
          {9, C("LV800_VQ_SetAdcParam0", {k1, k2, k3, k4})},
          {10, C("LV800N_KM_SetAdcParam0", {k1, k2, k3, k4})}})},
    {"GetAdcParam0", [] { return VQ_GetAdcParam0(&g_b1, &g_b2, &g_b3, &g_b4); },
     All({{1, C("RK350_VQ_GetAdcParam0", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {2, C("RK220_VQ_GetAdcParam0", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {3, C("RK370XE_VQ_GetAdcParam0", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {5, C("RK220G_VQ_GetAdcParam0", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {7, C("PTW5_VQ_GetAdcParam0", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {8, C("A6_VQ_GetAdcParam0", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {9, C("LV800_VQ_GetAdcParam0", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {10, C("LV800N_KM_GetAdcParam0", {&g_b1, &g_b2, &g_b3, &g_b4})}})},
    {"SetAdcParam1", [] { return VQ_SetAdcParam1(k1, k2, k3, k4); },
     All({{1, C("RK350_VQ_SetAdcParam1", {k1, k2, k3, k4})},
          {2, C("RK220_VQ_SetAdcParam1", {k1, k2, k3, k4})},
          {3, C("RK370XE_VQ_SetAdcParam1", {k1, k2, k3, k4})},
          {5, C("RK220G_VQ_SetAdcParam1", {k1, k2, k3, k4})},
          {7, C("PTW5_VQ_SetAdcParam1", {k1, k2, k3, k4})},
          {8, C("A6_VQ_SetAdcParam1", {k1, k2, k3, k4})}})},
    {"GetAdcParam1", [] { return VQ_GetAdcParam1(&g_b1, &g_b2, &g_b3, &g_b4); },
     All({{1, C("RK350_VQ_GetAdcParam1", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {2, C("RK220_VQ_GetAdcParam1", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {3, C("RK370XE_VQ_GetAdcParam1", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {5, C("RK220G_VQ_GetAdcParam1", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {7, C("PTW5_VQ_GetAdcParam1", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {8, C("A6_VQ_GetAdcParam1", {&g_b1, &g_b2, &g_b3, &g_b4})}})},
    // Model code 8 configures the ADC through the PTW5 driver.
    {"SetAdcConfig", [] { return VQ_SetAdcConfig(k1, k2, k3, k4); },
     All({{1, C("RK350_VQ_SetAdcConfig", {k1, k2, k3, k4})},
          {2, C("RK220_VQ_SetAdcConfig", {k1, k2, k3, k4})},
          {3, C("RK370XE_VQ_SetAdcConfig", {k1, k2, k3, k4})},
          {5, C("RK220G_VQ_SetAdcConfig", {k1, k2, k3, k4})},
          {7, C("PTW5_VQ_SetAdcConfig", {k1, k2, k3, k4})},
          {8, C("PTW5_VQ_SetAdcConfig", {k1, k2, k3, k4})},
          {9, C("LV800_VQ_SetAdcConfig", {k1, k2, k3, k4})},
          {10, C("LV800N_KM_SetAdcConfig", {k1, k2, k3, k4})}})},
    {"GetAdcConfig", [] { return VQ_GetAdcConfig(&g_b1, &g_b2, &g_b3, &g_b4); },
     All({{1, C("RK350_VQ_GetAdcConfig", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {2, C("RK220_VQ_GetAdcConfig", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {3, C("RK370XE_VQ_GetAdcConfig", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {5, C("RK220G_VQ_GetAdcConfig", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {7, C("PTW5_VQ_GetAdcConfig", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {8, C("A6_VQ_GetAdcConfig", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {9, C("LV800_VQ_GetAdcConfig", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {10, C("LV800N_KM_GetAdcConfig", {&g_b1, &g_b2, &g_b3, &g_b4})}})},
    {"SetLedBright", [] { return VQ_SetLedBright(k1); },
     All({{1, C("RK350_VQ_SetLedBright", {k1})}, {2, C("RK220_VQ_SetLedBright", {k1})},
          {3, C("RK370XE_VQ_SetLedBright", {k1})}, {5, C("RK220G_VQ_SetLedBright", {k1})},
          {7, C("PTW5_VQ_SetLedBright", {k1})}, {8, C("A6_VQ_SetLedBright", {k1})},
          {9, C("LV800_VQ_SetLedBright", {k1})}, {10, C("LV800N_VQ_SetLedBright", {k1})}})},
    {"LEDOn", [] { return VQ_LEDOn(); },
     All({{1, C("RK350_VQ_LEDOn")}, {2, C("RK220_VQ_LEDOn")}, {3, C("RK370XE_VQ_LEDOn")},
          {5, C("RK220G_VQ_LEDOn")}, {7, C("PTW5_VQ_LEDOn")}, {8, C("A6_VQ_LEDOn")},
          {9, C("LV800_VQ_LEDOn")}, {10, C("LV800N_VQ_LEDOn")}})},
    {"LEDOff", [] { return VQ_LEDOff(); },
     All({{1, C("RK350_VQ_LEDOff")}, {2, C("RK220_VQ_LEDOff")}, {3, C("RK370XE_VQ_LEDOff")},
          {5, C("RK220G_VQ_LEDOff")}, {7, C("PTW5_VQ_LEDOff")}, {8, C("A6_VQ_LEDOff")},
          {9, C("LV800_VQ_LEDOff")}, {10, C("LV800N_VQ_LEDOff")}})},

    // --- through the tables ------------------------------------------------------------------
    {"GetStatus", [] { return VQ_GetStatus(&g_long); },
     All({{1, C("RK350_VQ_GetStatus", {&g_long})}, {2, C("RK220_VQ_GetStatus", {&g_long})},
          {3, C("RK370XE_VQ_GetStatus", {&g_long})}, {4, C("RK220K_VQ_GetStatus", {&g_long})},
          {5, C("RK220G_VQ_GetStatus", {&g_long})}, {7, C("PTW5_VQ_GetStatus", {&g_long})},
          {8, C("A6_VQ_GetStatus", {&g_long})}, {9, C("LV800_VQ_GetStatus", {&g_long})},
          {10, C("LV800N_VQ_GetStatus", {&g_long})}})},
    {"SetImageDPI", [] { return VQ_SetImageDPI(300); },
     All({{1, C("RK350_VQ_SetImageDPI", {300})}, {2, C("RK220_VQ_SetImageDPI", {300})},
          {3, C("RK370XE_VQ_SetImageDPI", {300})}, {4, C("RK220K_VQ_SetImageDPI", {300})},
          {5, C("RK220G_VQ_SetImageDPI", {300})}, {9, C("LV800_VQ_SetImageDPI", {300})}})},

    // --- exports of a few models -------------------------------------------------------------
    {"GetIRSensorStatus", [] { return VQ_GetIRSensorStatus(&g_long); },
     All({{2, C("RK220_VQ_GetIRSensorStatus", {&g_long})},
          {5, C("RK220G_VQ_GetIRSensorStatus", {&g_long})}})},
    {"ReadScan", [] { return VQ_ReadScan(&g_front, kA); },
     All({{2, C("RK220_VQ_ReadScan", {&g_front, kA})}, {5, C("RK220G_VQ_ReadScan", {&g_front, kA})}})},
    {"ReadScanEndStatus", [] { return VQ_ReadScanEndStatus(&g_long); },
     All({{2, C("RK220_VQ_ReadScanEndStatus", {&g_long})},
          {5, C("RK220G_VQ_ReadScanEndStatus", {&g_long})}})},
    {"ReadScanSelectImage", [] { return VQ_ReadScanSelectImage(&g_front, kA); },
     All({{2, C("RK220_VQ_ReadScanSelectImage", {&g_front, kA})},
          {5, C("RK220G_VQ_ReadScanSelectImage", {&g_front, kA})}})},
    {"SetTPHMoveSpeed", [] { return VQ_SetTPHMoveSpeed(0x21, -2); },
     All({{2, C("RK220_VQ_SetTPHMoveSpeed", {0x21, -2})},
          {5, C("RK220G_VQ_SetTPHMoveSpeed", {0x21, -2})}})},
    {"UseSensitivity", [] { return VQ_UseSensitivity(kA); },
     All({{2, C("RK220_VQ_UseSensitivity", {kA})}, {5, C("RK220G_VQ_UseSensitivity", {kA})}})},
    {"SetSensitivity", [] { return VQ_SetSensitivity(kA); },
     All({{2, C("RK220_VQ_SetSensitivity", {kA})}, {5, C("RK220G_VQ_SetSensitivity", {kA})}})},
    {"SetUserSensitivity", [] { return VQ_SetUserSensitivity(kA, kB, kC, kD, k5); },
     All({{2, C("RK220_VQ_SetUserSensitivity", {kA, kB, kC, kD, k5})},
          {5, C("RK220G_VQ_SetUserSensitivity", {kA, kB, kC, kD, k5})}})},
    {"GetUserSensitivity", [] { return VQ_GetUserSensitivity(kA, g_table); },
     All({{2, C("RK220_VQ_GetUserSensitivity", {kA, g_table})},
          {5, C("RK220G_VQ_GetUserSensitivity", {kA, g_table})}})},
    {"IRSensorCalibration", [] { return VQ_IRSensorCalibration(kA, kB); },
     All({{2, C("RK220_VQ_IRSensorCalibration", {kA, kB})},
          {5, C("RK220G_VQ_IRSensorCalibration", {kA, kB})}})},
    {"TPHMove", [] { return VQ_TPHMove(); },
     All({{2, C("RK220_VQ_TPHMove")}, {4, C("RK220K_VQ_TPHMove")}, {5, C("RK220G_VQ_TPHMove")},
          {9, C("LV800_VQ_TPHMove")}, {10, C("LV800N_VQ_TPHMove")}})},
    {"TPHSaveRAMBuf", [] { return VQ_TPHSaveRAMBuf(&g_front); },
     All({{1, C("RK350_VQ_TPHSaveRAMBuf", {&g_front})}, {2, C("RK220_VQ_TPHSaveRAMBuf", {&g_front})},
          {5, C("RK220G_VQ_TPHSaveRAMBuf", {&g_front})}})},
    {"TPHPrintDirection", [] { return VQ_TPHPrintDirection(kA, kB, kC); },
     All({{1, C("RK350_VQ_TPHPrintDirection", {kA, kB, kC})},
          {5, C("RK220G_VQ_TPHPrintDirection", {kA, kB, kC})},
          {7, C("PTW5_VQ_TPHPrintDirection", {kA, kB, kC})},
          {8, C("A6_VQ_TPHPrintDirection", {kA, kB, kC})}})},
    {"TPHPrintA4", [] { return VQ_TPHPrintA4(kA, kB, kC, kD); },
     All({{1, C("RK350_VQ_TPHPrint", {kA, kB})},
          {3, C("RK370XE_VQ_TPHPrintA4", {kA, kB, kC, kD})}})},
    {"TphScanBuf", [] { return VQ_TphScanBuf(&g_front, 0x11, 0x222, -1); },
     All({{1, C("RK350_VQ_TphScanBuf", {&g_front, 0x11, 0x222, 0xFFFFFFFFu})},
          {3, C("RK370XE_VQ_TphScanBuf", {&g_front, 0x11, 0x222, 0xFFFFFFFFu})}})},
    {"SetAdcParam2", [] { return VQ_SetAdcParam2(k1, k2, k3, k4); },
     All({{1, C("RK350_VQ_SetAdcParam2", {k1, k2, k3, k4})},
          {3, C("RK370XE_VQ_SetAdcParam2", {k1, k2, k3, k4})}})},
    {"GetAdcParam2", [] { return VQ_GetAdcParam2(&g_b1, &g_b2, &g_b3, &g_b4); },
     All({{1, C("RK350_VQ_GetAdcParam2", {&g_b1, &g_b2, &g_b3, &g_b4})},
          {3, C("RK370XE_VQ_GetAdcParam2", {&g_b1, &g_b2, &g_b3, &g_b4})}})},
    {"CropOption", [] { return VQ_CropOption(kA); }, All({{1, C("RK350_VQ_CropOption", {kA})}})},
    {"SetPaperOutSpeed", [] { return VQ_SetPaperOutSpeed(kA); },
     All({{1, C("RK350_VQ_SetPaperOutSpeed", {kA})}}), TOLMARIX_NOT_SUPPORTED, {}, false},
    {"EjectLength", [] { return VQ_EjectLength(kA); }, All({{1, C("RK350_VQ_EjectLength", {kA})}})},
    {"RejectLength", [] { return VQ_RejectLength(kA); },
     All({{1, C("RK350_VQ_RejectLength", {kA})}})},
    {"SetScanEjectSpeedandDir", [] { return VQ_SetScanEjectSpeedandDir(kA, kB, kC); },
     All({{1, C("RK350_VQ_SetScanEjectSpeedandDir", {kA, kB, kC})},
          {4, C("RK220K_VQ_SetScanEjectSpeedandDir", {kA, kB, kC})}})},
    {"DcMotorCalibartion", [] { return VQ_DcMotorCalibartion(); },
     All({{3, C("RK370XE_VQ_DcMotorCalibartion")}})},
    {"GetDeskewImage", [] { return VQ_GetDeskewImage(&g_front, &g_back, &g_angle); },
     All({{4, C("RK220K_VQ_GetDeskewImage", {&g_front, &g_back, &g_angle})}})},
    {"DeskewFile", [] { return VQ_DeskewFile(kPath1); },
     All({{4, C("RK220K_VQ_DeskewFile", {kPath1})}}), TOLMARIX_NOT_SUPPORTED, {}, false},
    {"DeskewOption", [] { return VQ_DeskewOption(kA); },
     All({{4, C("RK220K_VQ_DeskewOption", {kA})}})},
    {"ScanSelectBuf16", [] { return VQ_ScanSelectBuf16(&g_front, &g_back, kC); },
     All({{4, C("RK220K_VQ_ScanSelectBuf16", {&g_front, &g_back, kC})}})},
    {"SaveBMP16", [] { return VQ_SaveBMP16(kPath1, &g_front, 2); },
     All({{4, C("RK220K_VQ_SaveBMP16", {kPath1, &g_front})}})},
    {"SetColorAdcParam", [] { return VQ_SetColorAdcParam(k1, k2, k3, k4, k5, k6); },
     All({{4, C("RK220K_VQ_SetColorAdcParam", {k1, k2, k3, k4, k5, k6})}})},
    {"GetColorAdcParam", [] { return VQ_GetColorAdcParam(k1, k2, &g_b1, &g_b2, &g_b3, &g_b4); },
     All({{4, C("RK220K_VQ_GetColorAdcParam", {k1, k2, &g_b1, &g_b2, &g_b3, &g_b4})}})},
    {"SetThresholdColor", [] { return VQ_SetThresholdColor(k1, k2, k3, k4); },
     All({{4, C("RK220K_VQ_SetThresholdColor", {k1, k2, k3, k4})}})},
    {"GetThresholdColor", [] { return VQ_GetThresholdColor(k1, &g_b1, &g_b2, &g_b3); },
     All({{4, C("RK220K_VQ_GetThresholdColor", {k1, &g_b1, &g_b2, &g_b3})}})},
    {"SetColorLedBright", [] { return VQ_SetColorLedBright(k1, k2, k3); },
     All({{4, C("RK220K_VQ_SetColorLedBright", {k1, k2, k3})}})},
    {"GetColorLedBright", [] { return VQ_GetColorLedBright(k1, k2, &g_b1); },
     All({{4, C("RK220K_VQ_GetColorLedBright", {k1, k2, &g_b1})}})},
    {"SetScanColor", [] { return VQ_SetScanColor(0x1FF); },
     All({{4, C("RK220K_VQ_SetScanColor", {0xFF})}})},
    {"GetScanColor", [] { return VQ_GetScanColor(&g_long); },
     All({{4, C("RK220K_VQ_GetScanColor", {kAnyAddress})}})},
    {"SetHoldEjectSleepTime", [] { return VQ_SetHoldEjectSleepTime(kA); },
     All({{4, C("RK220K_VQ_SetHoldEjectSleepTime", {kA})}})},
    {"SetUsbCheckOption", [] { return VQ_SetUsbCheckOption(kA, kB); },
     All({{4, C("RK220K_VQ_SetUsbCheckOption", {kA, kB})}})},
    {"SetUsbCheck", [] { return VQ_SetUsbCheck(); }, All({{4, C("RK220K_VQ_SetUsbCheck")}})},
    {"Calibration2_Kind0", [] { return VQ_Calibration2(kA, 0); },
     All({{5, C("RK220G_VQ_Calibration", {kA})}})},
    {"Calibration2_Kind3", [] { return VQ_Calibration2(kA, 3); },
     All({{5, C("RK220G_VQ_Calibration2", {kA})}})},
    {"SetGrayOption0", [] { return VQ_SetGrayOption0(k1); },
     All({{5, C("RK220G_VQ_SetGrayOption0", {k1})}})},
    {"SetGrayOption1", [] { return VQ_SetGrayOption1(k1, k2, k3); },
     All({{5, C("RK220G_VQ_SetGrayOption1", {k1, k2, k3})}})},
    {"SetGrayOption2", [] { return VQ_SetGrayOption2(k1, k2, k3); },
     All({{5, C("RK220G_VQ_SetGrayOption2", {k1, k2, k3})}})},
    {"GetGrayOption", [] { return VQ_GetGrayOption(g_grey); },
     All({{5, C("RK220G_VQ_GetGrayOption", {g_grey})}})},
    {"SetMotorSpeed", [] { return VQ_SetMotorSpeed(kA); },
     All({{5, C("RK220G_VQ_SetMotorSpeed", {kA})}})},
    {"CalibrationNew", [] { return VQ_CalibrationNew(kA, 0xFFFFFFFFu, kC); },
     All({{7, C("PTW5_VQ_CalibrationNew", {kA, 0xFFFFFFFFu, kC})},
          {8, C("PTW5_VQ_CalibrationNew", {kA, 0xFFFFFFFFu, kC})}}),
     TOLMARIX_NOT_SUPPORTED, {}, false},
    {"ScanPaperEject", [] { return VQ_ScanPaperEject(kA, 0xFFFFFFFFu, kC); },
     All({{7, C("PTW5_VQ_ScanPaperEject", {kA, int32_t{-1}, kC})},
          {8, C("A6_VQ_ScanPaperEject", {kA, int32_t{-1}, kC})}})},

    // --- exports that serve every code ---------------------------------------------------------
    {"SetUseHold", [] { return VQ_SetUseHold(kA); },
     All({{7, C("PTW5_VQ_SetUseHold", {kA})}, {8, C("A6_VQ_SetUseHold", {kA})},
          {9, C("LV800_VQ_Setg_UseHold_", {kA})}, {10, C("LV800N_VQ_Setg_UseHold_", {kA})}}),
     TOLMARIX_OK},
    {"GetUseHold", [] { return VQ_GetUseHold(&g_long); },
     All({{10, C("LV800N_GetUseHold", {&g_long})}}), TOLMARIX_OK},
    // Records without data: the grey writer answers 11 for every model but the colour one.
    {"SaveBMP_8Bits", [] { return VQ_SaveBMP(kPath1, &g_noData8, 2); },
     All({{4, C("RK220K_VQ_SaveBMP", {kPath1, &g_noData8})}}), TOLMARIX_NO_IMAGE_DATA},
    {"SaveBMP_16Bits", [] { return VQ_SaveBMP(kPath1, &g_noData16, 2); },
     All({{4, C("RK220K_VQ_SaveBMP16", {kPath1, &g_noData16})}}), TOLMARIX_NO_IMAGE_DATA},
};

class RoutingTest : public testing::SimTest, public ::testing::WithParamInterface<Routing> {
protected:
    RoutingTest() { bus.add_device().set_model(std::make_shared<sim::FirmwareModel>()); }
    ~RoutingTest() override { testing::RecordedCalls().clear(); }

    // Runs the export as model code `model` and checks what it reached.
    void Expect(int model, bool open) {
        const Routing& r = GetParam();
        SCOPED_TRACE(::testing::Message() << "model code " << model << (open ? "" : ", closed"));
        g_modelCode = model;
        g_interfaceKind = InterfaceKindFromModel(model);
        RecordedCalls().clear();
        const int answer = r.call();

        if (open || !r.openTest) {
            for (const auto& [code, call] : r.routes) {
                if (code != model) continue;
                EXPECT_EQ(answer, kRecordedAnswer);
                ASSERT_EQ(RecordedCalls().size(), 1u);
                EXPECT_TRUE(Matches(RecordedCalls()[0], call))
                    << RecordedCalls()[0] << " instead of " << call;
                return;
            }
            int expected = r.unrouted;
            for (const auto& [code, status] : r.answers)
                if (code == model) expected = status;
            EXPECT_EQ(answer, expected);
        } else {
            EXPECT_EQ(answer, TOLMARIX_DEVICE_ERROR);
        }
        EXPECT_THAT(RecordedCalls(), ::testing::IsEmpty());
    }
};

TEST_P(RoutingTest, EachModelCodeReachesItsEntryOrAnswersByItself) {
    ASSERT_EQ(Usb_Open(), 1);
    for (int model = 0; model <= 10; ++model) Expect(model, true);
}

TEST_P(RoutingTest, WithTheLinkClosedOnlyTheExportsWithoutAnOpenTestRoute) {
    for (int model = 0; model <= 10; ++model) Expect(model, false);
}

INSTANTIATE_TEST_SUITE_P(Exports, RoutingTest, ::testing::ValuesIn(kRoutings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolmarix
