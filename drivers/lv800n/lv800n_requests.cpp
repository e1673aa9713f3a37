/*
 * Wraps the base driver's requests for this model: each call passes on the base part of the state,
 * and the wrappers add this model's log texts, its failure code or a cached value where one is
 * needed. Statuses are mostly handed back unchanged, so callers such as the open sequence can stop
 * at the first non-zero one.
 */
#include "drivers/lv800n/lv800n_requests.h"

#include <cstdio>

#include "core/connection_state.h"
#include "device/usb_link.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
namespace {

// The firmware byte read, logged; a failed read leaves the byte 0.
template <class Read>
int ReadFirmwareByte(const char* name, uint8_t& byte, Lv800nState& s, Read read) {
    // Cleared first so that the caller never goes on with a stale byte. The reader is a template
    // parameter, which lets the major and minor reads share the clearing and the logging.
    byte = 0;
    const int status = read(byte, s.base);
    LogFirmwareRead(name, status, s);
    return status;
}

}  // namespace

int LV800N_EnableLog(Lv800nState& s) { return lv800::LV800_EnableLog(s.base); }

int LV800N_DisableLog(Lv800nState& s) { return lv800::LV800_DisableLog(s.base); }

// The base status is folded into the driver's one failure code, so the caller cannot tell the
// causes apart.
int LV800N_SetReq197(uint32_t a, uint32_t b, Lv800nState& s) {
    return AnyFailure(lv800::LV800_SetReq197(a, b, s.base));
}

int LV800N_SetReq198(uint32_t v, Lv800nState& s) {
    return AnyFailure(lv800::LV800_SetReq198(v, s.base));
}

// The log call only reports; the base status is returned as it came, whether the log is on or off.
int LV800N_KM_DefaultSetting(Lv800nState& s) {
    const int status = lv800::LV800_DefaultSetting(s.base);
    LogFailedSetting("LV800N_KM_DefaultSetting", status, s);
    return status;
}

int LV800N_KM_FactorySetting(Lv800nState& s) {
    const int status = lv800::LV800_FactorySetting(s.base);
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
    // The cache follows only a successful read, so a failure keeps the last known speed even if
    // the caller's byte has changed.
    if (status == TOLMARIX_OK) s.base.usb_speed = speed;
    return status;
}

int LV800N_KM_TDelay(uint32_t value, Lv800nState& s) { return lv800::LV800_KM_TDelay(value, s.base); }

int LV800N_KM_IsDevice(Lv800nState& s) { return lv800::LV800_KM_IsDevice(s.base); }

int LV800N_SetLedBrightRaw(uint8_t level, Lv800nState& s) {
    return lv800::LV800_SetLedBrightRaw(level, s.base);
}

int LV800N_MotorStart(Lv800nState& s) { return lv800::LV800_MotorStart(s.base); }

int LV800N_MotorStop(Lv800nState& s) { return lv800::LV800_MotorStop(s.base); }

// Answers 0 in every case, which is also what the reset returns once it gets this far. The link is
// closed before the line is printed, and the log switch affects only the line.
int LV800N_KM_DeviceClose(Lv800nState& s) {
    Usb_Close();
    if (s.base.log_enabled) std::printf("LV800N_KM_DeviceClose : Succeeded\n");
    return TOLMARIX_OK;
}

}  // namespace tolmarix::lv800n
