#include "drivers/rk220/rk220_open.h"

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220/rk220_single_requests.h"
#include "drivers/rk220/rk220_support.h"

namespace tolmarix::rk220 {

namespace {
constexpr uint32_t kOpenPauseMs = 1000;
constexpr uint32_t kModel = 1;
constexpr uint32_t kOpenMotorDir = 1;
constexpr uint8_t kOpenLed = 255;

// Version bytes whose open writes the ADC configuration back, and the ADC speed they take.
bool TakesAdcSpeed(uint8_t version_byte) {
    return IsEarlyFirmware(version_byte) || (version_byte >= 0xE0 && version_byte <= 0xEF);
}
uint8_t AdcSpeedFor(uint8_t version_byte) { return IsEarlyFirmware(version_byte) ? 0 : 1; }

// The identity of the device being opened: its version byte when it answers (else the byte its
// identification found), its sub-version byte where it has one (else 0), and the word of both.
void ReadFirmwareIdentity(Rk220State& s, const Variant& v) {
    uint8_t byte = 0;
    if (Cmd1_ReadFirmwareMajor4(byte) == 1) s.fw_version = byte;
    s.fw_subversion = 0;
    RK220_ReadFirmwareSubVersion(&s.fw_subversion, s, v.subversion_from);
    s.version_word = static_cast<uint16_t>(s.fw_version << 8 | s.fw_subversion);
}
}  // namespace

int RK220_SetScannerOn() {
    g_scannerOn = 1;
    return TOLMARIX_OK;
}

int RK220_ScannerOff() {
    RK220_MotorStop();
    g_scannerOn = 0;
    return TOLMARIX_OK;
}

int RK220_DeviceClose() {
    RK220_ScannerOff();
    Usb_Close();
    return TOLMARIX_OK;
}

void OpenSettings(Rk220State& s, const Variant& v) {
    PlatformSleepMs(kOpenPauseMs);
    SetLineNumber(s.line_number, s);
    RK220_KM_SetModel(kModel);
    RK220_KM_DefaultSetting();
    SetMotorDir(kOpenMotorDir, s);
    SetLedBright(kOpenLed, s);
    ReadFirmwareIdentity(s, v);
    SetImageResolution(g_imageDpi, s, v);
    SetHeadMoveSpeed(s.tph_move_speed[0], s.tph_move_speed[1], s);
    if (v.open_adc_speed || TakesAdcSpeed(s.fw_version)) {
        const uint8_t adc_speed = v.open_adc_speed.value_or(AdcSpeedFor(s.fw_version));
        uint8_t rlevel = 0, speed = 0, threshold0 = 0, threshold1 = 0;
        // Nothing unread goes back to the device, where request 0x71 would store it.
        if (GetAdcConfig(&rlevel, &speed, &threshold0, &threshold1, s) == TOLMARIX_OK)
            SetAdcConfig(rlevel, adc_speed, threshold0, threshold1, s);
    }
}

// The scanner is on while the settings go out and off again at the end, so the application
// switches it on before it scans. A device that stops answering shows itself only later.
int RK220_VQ_DeviceOpen() {
    RK220_SetScannerOn();
    RK220_CheckDevice();
    OpenSettings(g_rk220, kRk220Variant);
    RK220_ScannerOff();
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
