#include "drivers/lv800n/lv800n_requests.h"

#include <cstdio>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/usb_link.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
namespace {

// The firmware byte read, logged; a failed read leaves the byte 0.
template <class Read>
int ReadFirmwareByte(const char* name, uint8_t& byte, Lv800nState& s, Read read) {
    byte = 0;
    const int status = read(byte, s.base);
    LogFirmwareRead(name, status, s);
    return status;
}

}  // namespace

int LV800N_EnableLog(Lv800nState& s) { return lv800::LV800_EnableLog(s.base); }

int LV800N_DisableLog(Lv800nState& s) { return lv800::LV800_DisableLog(s.base); }

int LV800N_SetReq197(uint32_t a, uint32_t b, Lv800nState&) {
    return Cmd2_WriteUseOption(a, b) == 1 ? TOLMARIX_OK : kFailure;
}

int LV800N_SetReq198(uint32_t v, Lv800nState&) {
    return Cmd2_WriteOptionC6(v) == 1 ? TOLMARIX_OK : kFailure;
}

int LV800N_KM_DefaultSetting(Lv800nState& s) {
    const int status = lv800::LV800_DefaultSetting(s.base);
    LogFailedSetting("LV800N_KM_DefaultSetting", status, s);
    return status;
}

int LV800N_KM_FactorySetting(Lv800nState& s) {
    Cmd2_LoadFactorySetting();
    const int status = lv800::StatusOf(s.base, Cmd2_SaveDefaultSetting());
    LogFailedSetting("LV800N_KM_FactorySetting", status, s);
    return status;
}

int LV800N_KM_GetFirmwareMajorVersion(uint8_t& major, Lv800nState& s) {
    return ReadFirmwareByte("LV800N_KM_GetFirmwareMajorVersion", major, s,
                            lv800::LV800_ReadFirmwareMajor);
}

int LV800N_KM_GetFirmwareMinorVersion(uint8_t& minor, Lv800nState& s) {
    return ReadFirmwareByte("LV800N_KM_GetFirmwareMinorVersion", minor, s,
                            lv800::LV800_ReadFirmwareMinor);
}

int LV800N_ReadUsbSpeed(uint8_t& speed, Lv800nState& s) {
    const int status = lv800::LV800_ReadUsbSpeed(speed, s.base);
    if (status == TOLMARIX_OK) s.base.usb_speed = speed;
    return status;
}

int LV800N_KM_TDelay(uint32_t value, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "LV800N_KM_TDelay")) return refused;
    return lv800::StatusOf(s.base, Cmd2_WriteTDelay(value));
}

int LV800N_KM_IsDevice(Lv800nState& s) {
    if (g_scannerOn != 1) {
        if (s.base.log_enabled)
            std::printf("LV800N_KM_IsDevice : LV800N_KM_ScannerOn() Fail Status\n");
        return TOLMARIX_SCANNER_OFF;
    }
    uint32_t word = 0;  // not looked at
    return lv800::StatusOf(s.base, Cmd2_ReadStatus(word));
}

int LV800N_SetLedBrightRaw(uint8_t level, Lv800nState& s) {
    return lv800::StatusOf(s.base, Cmd2_SetLamp(level));
}

int LV800N_MotorStart(Lv800nState& s) {
    if (g_motorRunning) return TOLMARIX_OK;
    const int status = lv800::StatusOf(s.base, Cmd2_MotorStart());
    if (status == TOLMARIX_OK) g_motorRunning = 1;
    return status;
}

int LV800N_MotorStop(Lv800nState& s) {
    const int result = Cmd2_MotorStop();
    g_motorRunning = 0;
    return lv800::StatusOf(s.base, result);
}

int LV800N_KM_DeviceClose(Lv800nState& s) {
    Usb_Close();
    if (s.base.log_enabled) std::printf("LV800N_KM_DeviceClose : Succeeded\n");
    return TOLMARIX_OK;
}

}  // namespace tolmarix::lv800n
