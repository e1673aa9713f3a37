#include "drivers/lv800n/lv800n_settings.h"

#include <array>
#include <cstdio>

#include "core/connection_state.h"
#include "drivers/lv800/lv800_calibration_search.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
namespace {

constexpr uint32_t kLongDelayExtra = 5;
constexpr lv800::MarginPair kLongDelayMargins{64, 224};
constexpr uint32_t kHoldOnDelay = 5;
constexpr uint8_t kEjectDelayCode = 0;
constexpr int kPaperRead = 1;

// The eject delay code before a reject: longer at the slow speeds.
uint8_t RejectDelayCode(uint32_t speed) { return speed == 1 || speed == 2 ? 2 : speed == 3 ? 1 : 0; }

// By motor speed index 0 to 7; an index past 7 takes the last entry, as index 0 does.
constexpr std::array<SpeedSettings, 8> kSpeedSettings{{
    {0, 130}, {11, 45}, {11, 45}, {9, 60}, {4, 100}, {2, 110}, {1, 120}, {0, 130}}};

}  // namespace

int AsDriverFailure(int status) {
    return status == TOLMARIX_DEVICE_ERROR ? kFailure : status;
}

int AnyFailure(int status) { return status == TOLMARIX_OK ? TOLMARIX_OK : kFailure; }

int LV800N_KM_SetModel(uint32_t value, Lv800nState& s) {
    return AsDriverFailure(lv800::LV800_KM_SetModel(value, s.base));
}

int LV800N_KM_SetDPI(uint32_t dpi, Lv800nState& s) {
    return AsDriverFailure(lv800::LV800_KM_SetDPI(dpi, s.base));
}

int LV800N_SetMotorDirection(uint8_t dir, Lv800nState& s) {
    if (dir > 1) return kFailure;
    return lv800::LV800_SetMotorDirection(dir, s.base);
}

int LV800N_VQ_SetMotorSpeed(uint32_t speed, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_SetMotorSpeed")) return refused;
    int status = lv800::LV800_SetMotorSpeedIndex(static_cast<uint16_t>(speed), s.base);
    if (IsLongDelayWord(s.base.fw_word))
        status = lv800::LV800_KM_SetMargine(kLongDelayMargins.first, kLongDelayMargins.second,
                                            s.base);
    return status;
}

SpeedSettings SpeedSettingsOf(uint32_t speed, uint32_t fw_word) {
    SpeedSettings out = speed < kSpeedSettings.size() ? kSpeedSettings[speed] : kSpeedSettings.back();
    if (IsLongDelayWord(fw_word)) out.hold_delay += kLongDelayExtra;
    return out;
}

void LV800N_ApplySpeedSettings(uint32_t speed, Lv800nState& s) {
    const SpeedSettings settings = SpeedSettingsOf(speed, s.base.fw_word);
    lv800::LV800_KM_HDelay(settings.hold_delay, s.base);
    lv800::LV800_SetLedBrightness(settings.led, s.base);
}

int LV800N_SetUseHold(uint32_t value, Lv800nState& s) {
    s.hold = value != 0 ? 1 : 0;
    return AnyFailure(lv800::LV800_KM_HDelay(s.hold ? kHoldOnDelay : 0, s.base));
}

void LogGroupWrite(const char* name, const char* request, lv800::GroupWriteFailure failure,
                   const Lv800nState& s) {
    if (!s.base.log_enabled || failure == lv800::GroupWriteFailure::None) return;
    const bool store = failure == lv800::GroupWriteFailure::Store;
    std::printf("%s : fail in %s setting.\n", name, store ? "SET_DEFAULT" : request);
}

void LogFailedRead(const char* name, int status, const Lv800nState& s) {
    if (s.base.log_enabled && status != TOLMARIX_OK)
        std::printf("%s : failure in getting the option.\n", name);
}

void LogFirmwareRead(const char* name, int status, const Lv800nState& s) {
    if (s.base.log_enabled)
        std::printf("%s : %s\n", name, status == TOLMARIX_OK ? "succeeded" : "Failure");
}

void LogFailedSetting(const char* name, int status, const Lv800nState& s) {
    if (s.base.log_enabled && status != TOLMARIX_OK)
        std::printf("%s : failure in setting option\n", name);
}

int LV800N_VQ_Eject(Lv800nState& s) {
    if (g_motorRunning) return kFailure;
    if (lv800::LV800_SetEjectDelay(kEjectDelayCode, s.base) != TOLMARIX_OK) return kFailure;
    return lv800::LV800_EjectRaw(0, s.base);
}

int LV800N_VQ_Reject(Lv800nState& s) {
    if (g_motorRunning) return kFailure;
    const uint32_t speed = s.base.motor_speed;
    lv800::LV800_SetEjectDelay(RejectDelayCode(speed), s.base);
    LV800N_VQ_SetMotorSpeed(s.reverse_speed, s);
    const int status = lv800::LV800_RejectRaw(0, s.base);
    LV800N_VQ_SetMotorSpeed(speed, s);
    return status;
}

int LV800N_ReadPaperPresent(uint32_t& paper, Lv800nState& s) {
    return lv800::LV800_ReadPaperPresent(paper, s.base) == TOLMARIX_OK ? kPaperRead : kFailure;
}

int LV800N_VQ_IsPaper(uint32_t& paper, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_IsPaper")) return refused;
    return LV800N_ReadPaperPresent(paper, s);
}

int LV800N_KM_GetAdcParam1(lv800::AdcGroupBytes& group, Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "LV800N_KM_GetAdcParam1")) return refused;
    const int status = lv800::LV800_GetAdcParam1(group, s.base);
    LogFailedRead("LV800N_KM_GetAdcParam1", status, s);
    return status;
}

int LV800N_SetScanWidth(uint32_t width, Lv800nState& s) {
    return lv800::LV800_SetScanWidth(width, s.base) == 1 ? TOLMARIX_OK : kFailure;
}

int LV800N_ReadScanWidth(uint32_t& width, Lv800nState& s) {
    return lv800::LV800_ReadScanWidth(width, s.base) == 1 ? TOLMARIX_OK : kFailure;
}

int LV800N_VQ_TryAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                           Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_TryAdcParam0")) return refused;
    return AsDriverFailure(lv800::LV800_CalibWriteParam0({gain, offset, bright, contrast}, s.base));
}

}  // namespace tolmarix::lv800n
