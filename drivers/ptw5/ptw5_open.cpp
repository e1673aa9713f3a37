// The PTW5 open: firmware word and class, the device's settings, the print-image geometry,
// sensitivity and use option, the ADC caches; it ends with the scanner switched off.
#include <array>

#include "device/platform_table.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"

namespace tolmarix::ptw5 {
namespace {

constexpr uint32_t kOpenDpi = 200;
constexpr uint32_t kOpenMargin = 300;
constexpr int32_t kOpenPrintLines = 192;

// No step's outcome is looked at: always 0.
int OpenSequence(Ptw5State& s) {
    // Each byte starts at 0, so a failed read gives a defined word.
    uint8_t major = 0, minor = 0;
    PTW5_ReadFirmwareMajor(major);
    PTW5_ReadFirmwareMinor(minor);
    s.firmware_word = static_cast<uint16_t>(major << 8 | minor);
    ScannerOn();
    DeriveFirmwareClass(s, Ptw5FirmwareClasses());

    PTW5_CheckDevice();
    PlatformSleepMs(100);
    PTW5_KM_SetModel(0);
    PTW5_LoadDefaults();
    SetMotorDir(s, 1);
    PTW5_SetMotorSpeed(static_cast<uint16_t>(s.default_motor_speed), s);
    PTW5_KM_SetDPI(kOpenDpi);
    PTW5_KM_SetMargine(kOpenMargin, kOpenMargin);

    s.print_lines = kOpenPrintLines;
    s.rom_geometry = {};
    s.ram_geometry = {};
    PTW5_ReadPrintImageGeometry(s);
    PTW5_SetPrintImageGeometry(0, s.rom_geometry[0], s.rom_geometry[1]);
    PTW5_SetPrintImageGeometry(1, s.ram_geometry[0], s.ram_geometry[1]);
    PTW5_ReadPrintImageGeometry(s);

    std::array<uint32_t, 8> sensitivity{};  // read as the device expects; not used further
    PTW5_ReadSensitivity(0, sensitivity);
    PTW5_SetSensitivityMode(0);

    if (s.firmware_class == 2)
        PTW5_SetUseOption(0, 0, s);
    else
        PTW5_SetUseOption(s.use_option[0], s.use_option[1], s);

    uint8_t a, b, c, d;
    GetAdcParam(s, 0, a, b, c, d);
    GetAdcConfig(s, a, b, c, d);
    ScannerOff();
    return 0;
}

}  // namespace

int PTW5_VQ_DeviceOpen() { return OpenSequence(g_ptw5); }

}  // namespace tolmarix::ptw5
