// The A6 open: the settings file, the firmware version, the device's settings by version group
// (or the fallback settings when the version could not be read), the line number and the serial
// number's tail; it ends with the scanner switched off.
#include <algorithm>

#include "core/connection_state.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/a6/a6_requests.h"
#include "drivers/a6/a6_settings_file.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"

namespace tolmarix::a6 {
namespace {

using ptw5::Ptw5State;
using ptw5::PTW5_CheckDevice;
using ptw5::PTW5_KM_RDelay;
using ptw5::PTW5_KM_SetMargine;
using ptw5::PTW5_KM_SetModel;
using ptw5::PTW5_LoadDefaults;
using ptw5::PTW5_ReadFirmwareMajor;
using ptw5::PTW5_ReadFirmwareMinor;
using ptw5::PTW5_SetMotorSpeed;
using ptw5::ScannerOn;
using ptw5::SetLineNumber;
using ptw5::SetMotorDir;

constexpr uint8_t kVersionedMajor = 0xD0;
constexpr uint16_t kUnversionedWord = 0x55;
constexpr uint16_t kOpenSpeed = 9;
constexpr uint16_t kUnversionedSpeed = 1500;
constexpr uint16_t kUnversionedDebugSpeed = 1900;
constexpr uint32_t kUnversionedDpi = 200;
constexpr uint32_t kOpenRDelay = 500;

// Words whose open reads the device's option bytes, besides group C's.
constexpr uint16_t kOptionWords[] = {0xD602, 0xD706};
constexpr uint16_t kGroupCWordWithoutOptions = 0xD703;

struct Margins {
    uint32_t a, b;
};

Margins OpenMargins(VersionGroup g) {
    switch (g) {
        case VersionGroup::B: return {256, 288};
        case VersionGroup::C: return {352, 288};
        default: return {0, 300};
    }
}

bool ReadsOptionBytes(uint16_t word) {
    if (VersionGroupOf(word) == VersionGroup::C) return word != kGroupCWordWithoutOptions;
    return std::find(std::begin(kOptionWords), std::end(kOptionWords), word) !=
           std::end(kOptionWords);
}

void OpenVersioned(A6State& a) {
    Ptw5State& s = a.family;
    uint8_t minor = 0;  // a failed read gives the major byte alone
    PTW5_ReadFirmwareMinor(minor);
    s.firmware_word = static_cast<uint16_t>(a.firmware_major << 8 | minor);
    PTW5_CheckDevice();
    PTW5_KM_SetModel(0);
    PTW5_LoadDefaults();
    SetMotorDir(s, 1);
    PTW5_SetMotorSpeed(kOpenSpeed, s);
    A6_KM_SetDPI(static_cast<uint32_t>(g_imageDpi));
    const Margins m = OpenMargins(VersionGroupOf(s.firmware_word));
    PTW5_KM_SetMargine(m.a, m.b);
    PTW5_KM_RDelay(kOpenRDelay);
    if (!ReadsOptionBytes(s.firmware_word)) return;
    for (uint32_t index = 0; index < kOptionBytes; ++index) {
        uint8_t byte = 0;
        A6_ReadSpeedByte(a, byte, index);
    }
}

void OpenUnversioned(A6State& a) {
    Ptw5State& s = a.family;
    s.firmware_word = kUnversionedWord;
    PTW5_KM_SetModel(0);
    PTW5_LoadDefaults();
    SetMotorDir(s, 1);
    PTW5_SetMotorSpeed(a.debug_flag ? kUnversionedDebugSpeed : kUnversionedSpeed, s);
    A6_KM_SetDPI(kUnversionedDpi);
    PTW5_KM_SetMargine(300, 500);
}

// No step's outcome is looked at: always 0.
int OpenSequence(A6State& a) {
    A6_ReadIniFile(a);
    ScannerOn();
    PTW5_ReadFirmwareMajor(a.firmware_major);
    if (a.firmware_major >= kVersionedMajor)
        OpenVersioned(a);
    else
        OpenUnversioned(a);
    SetLineNumber(a.family, a.family.line_number);
    int32_t tail = 0;  // read as the device expects; not used further
    A6_ReadSerialTail(tail);
    A6_ScannerOff();
    return 0;
}

}  // namespace

int A6_VQ_DeviceOpen() { return OpenSequence(g_a6); }

}  // namespace tolmarix::a6
