#include "drivers/rk220/rk220_open.h"

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/rk220/rk220_adc.h"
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
void ReadFirmwareIdentity(Rk220State& s, int (*read_subversion)(uint8_t*)) {
    uint8_t byte = 0;
    if (Cmd1_ReadFirmwareMajor4(byte) == 1) s.fw_version = byte;
    s.fw_subversion = 0;
    if (read_subversion != nullptr)
        read_subversion(&s.fw_subversion);
    else
        RK220_ReadFirmwareSubVersion(&s.fw_subversion, s);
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

void OpenSettings(ResolutionRows rows, Rk220State& s, const OpenVariant& variant) {
    PlatformSleepMs(kOpenPauseMs);
    RK220_VQ_SetLineNumber(s.line_number, s);
    RK220_KM_SetModel(kModel);
    RK220_KM_DefaultSetting();
    RK220_VQ_SetMotorDir(kOpenMotorDir, s);
    RK220_VQ_SetLedBright(kOpenLed, s);
    ReadFirmwareIdentity(s, variant.read_subversion);
    RK220_VQ_SetImageDPI(g_imageDpi, rows, s);
    RK220_VQ_SetTPHMoveSpeed(s.tph_move_speed[0], s.tph_move_speed[1], s);
    if (variant.adc_speed || TakesAdcSpeed(s.fw_version)) {
        const uint8_t adc_speed = variant.adc_speed.value_or(AdcSpeedFor(s.fw_version));
        uint8_t rlevel = 0, speed = 0, threshold0 = 0, threshold1 = 0;
        // Nothing unread goes back to the device, where request 0x71 would store it.
        if (RK220_VQ_GetAdcConfig(&rlevel, &speed, &threshold0, &threshold1, s) == TOLMARIX_OK)
            RK220_VQ_SetAdcConfig(rlevel, adc_speed, threshold0, threshold1, s);
    }
}

}  // namespace tolmarix::rk220
