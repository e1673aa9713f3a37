/*
 * Brings the device from a newly opened link to a known state and keeps the shared scanner-on flag
 * in step with that. The open sequence raises the flag, runs its requests in a fixed order in
 * which the first non-zero status ends the run, fills the cached settings in the driver state and
 * lowers the flag again, so a successful open ends with the scanner off. The reset needs the flag
 * up, and once the device has taken the request it goes through the same off step before the link
 * is closed.
 */
#include "drivers/lv800n/lv800n_open.h"

#include <cstdio>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_requests.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
namespace {

constexpr uint32_t kOpenModel = 0;
constexpr uint8_t kOpenMotorDir = 1;
constexpr lv800::MarginPair kOpenMargins{100, 200};
constexpr uint32_t kOpenRDelay = 150;
constexpr uint8_t kLedOff = 0;

// An ADC read of the parameter block into the cache, a failure logged.
using GroupRead = int (*)(lv800::AdcGroupBytes&, lv800::Lv800State&);
// Answers true for success, the reverse of the status functions here, so that calls can be chained
// with || and stop at the first failed read. The local values are dropped; the read is made for
// what it leaves in the state.
bool ReadAdc(const char* name, GroupRead read, Lv800nState& s) {
    lv800::AdcGroupBytes values{};
    const int status = read(values, s.base);
    LogFailedRead(name, status, s);
    return status == TOLMARIX_OK;
}

}  // namespace

int LV800N_ScannerOn(Lv800nState&) {
    if (g_scannerOn == 1) {
        std::printf("Scanner is alreadly opened\n");
        return TOLMARIX_OK;
    }
    g_scannerOn = 1;
    return TOLMARIX_OK;
}

int LV800N_ScannerOff(Lv800nState& s) {
    if (g_scannerOn == 0) {
        std::printf("Scanner is already closed\n");
        return TOLMARIX_OK;
    }
    // Neither answer is looked at, so the flag drops even when the device does not respond.
    Cmd2_MotorStop();
    lv800::LV800_SetLedState(kLedOff, s.base);
    g_scannerOn = 0;
    return TOLMARIX_OK;
}

int LV800N_OpenSequence(Lv800nState& s) {
    lv800::Lv800State& b = s.base;
    LV800N_ScannerOn(s);
    if (int st = lv800::LV800_CheckDevice(b)) return st;
    uint8_t major = 0, minor = 0;
    if (int st = LV800N_KM_GetFirmwareMajorVersion(major, s)) return st;
    if (int st = LV800N_KM_GetFirmwareMinorVersion(minor, s)) return st;
    // Set only after both reads succeeded: major 2 and minor 5 give 0x0205. The print code later
    // tests this word to choose the length it sends.
    b.fw_word = static_cast<uint32_t>(major) << 8 | minor;
    if (int st = LV800N_KM_SetModel(kOpenModel, s)) return st;
    if (int st = LV800N_KM_DefaultSetting(s)) return st;
    if (int st = LV800N_SetMotorDirection(kOpenMotorDir, s)) return st;
    if (int st = lv800::LV800_SetMotorSpeedIndex(b.motor_speed, b)) return st;
    if (int st = LV800N_KM_SetDPI(static_cast<uint32_t>(g_imageDpi), s)) return st;
    if (int st = lv800::LV800_KM_SetMargine(kOpenMargins.first, kOpenMargins.second, b))
        return st;
    // This second read lands only in the local byte; the firmware word keeps the value built
    // above.
    if (int st = LV800N_KM_GetFirmwareMajorVersion(major, s)) return st;
    uint8_t usb_speed = 0;
    if (int st = LV800N_ReadUsbSpeed(usb_speed, s)) return st;
    uint32_t code = 0;
    if (int st = lv800::LV800_ReadPixelFormat(code, b)) return st;
    if (int st = lv800::LV800_KM_RDelay(kOpenRDelay, b)) return st;
    // The || chain runs in order and skips the later reads after a failure, so at most one failed
    // read is logged.
    if (!ReadAdc("LV800N_KM_GetAdcConfig", lv800::LV800_GetAdcConfig, s) ||
        !ReadAdc("LV800N_KM_GetAdcParam0", lv800::LV800_GetAdcParam0, s) ||
        !ReadAdc("LV800N_KM_GetAdcParam1", lv800::LV800_GetAdcParam1, s))
        return kFailure;
    LV800N_ScannerOff(s);
    return TOLMARIX_OK;
}

// The open table's entry.
int LV800N_VQ_DeviceOpen() { return LV800N_OpenSequence(g_lv800n); }

int LV800N_VQ_Reset() {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_Reset")) return refused;
    // Success is exactly 1 here, not 0. On failure the scanner-on flag and the link stay as they
    // were, so the reset can be called again.
    if (Cmd2_Reset() != 1) return kFailure;
    LV800N_ScannerOff(g_lv800n);
    return LV800N_KM_DeviceClose(g_lv800n);
}

}  // namespace tolmarix::lv800n
