/*
 * Moves sheets out forward or backward, reports paper and status, and keeps the hold flag, the
 * reverse speed and the serial number, by wrapping the LV800 family's requests. Functions that
 * take an Lv800nState work on the state they are given, while the entries use the shared g_lv800n
 * and in many cases test first that the scanner is on. An eject or reject is a sequence: the eject
 * delay goes out before the movement, and a reject also changes the motor speed around it.
 */
#include "drivers/lv800n/lv800n_sheet.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/connection_state.h"
#include "device/param_records.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_requests.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
namespace {

constexpr uint32_t kHoldOnDelay = 5;
constexpr uint8_t kEjectDelayCode = 0;
constexpr uint8_t kPaperOutDelayCode = 1;
// Success is 1 here and not 0, so callers of the paper test must not compare its result with
// TOLMARIX_OK.
constexpr int kPaperRead = 1;

// The eject delay code before a reject: longer at the slow speeds.
uint8_t RejectDelayCode(uint32_t speed) { return speed == 1 || speed == 2 ? 2 : speed == 3 ? 1 : 0; }

int RefuseWhenOff(const char* text) { return lv800::RefuseWhenOff(g_lv800n.base, text); }

}  // namespace

int LV800N_SetUseHold(uint32_t value, Lv800nState& s) {
    // Any non-zero value is stored as 1. The flag changes before the request, so it holds the new
    // value even when the delay could not be sent.
    s.hold = value != 0 ? 1 : 0;
    return AnyFailure(lv800::LV800_KM_HDelay(s.hold ? kHoldOnDelay : 0, s.base));
}

int LV800N_VQ_Eject(Lv800nState& s) {
    // Tested before the delay is sent, so a refused eject leaves the device's delay setting alone.
    if (g_motorRunning) return kFailure;
    if (lv800::LV800_SetEjectDelay(kEjectDelayCode, s.base) != TOLMARIX_OK) return kFailure;
    return lv800::LV800_EjectRaw(0, s.base);
}

int LV800N_VQ_Reject(Lv800nState& s) {
    if (g_motorRunning) return kFailure;
    // Copied before the speed changes, because both the delay code and the put-back at the end
    // need the speed that was set on entry.
    const uint32_t speed = s.base.motor_speed;
    // The code follows the speed on entry, not the reverse speed: index 2 gives code 2, index 3
    // gives code 1, and the load-time index 6 gives code 0.
    lv800::LV800_SetEjectDelay(RejectDelayCode(speed), s.base);
    LV800N_VQ_SetMotorSpeed(s.reverse_speed, s);
    const int status = lv800::LV800_RejectRaw(0, s.base);
    // Put back whether or not the reject succeeded; the reject's own status is kept aside and
    // returned.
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

// The status table's entry; the status word never carries bit 31 on this model.
int LV800N_VQ_GetStatus(uint32_t* status) {
    const int result = lv800::GetStatusStep(*status, "VQ_GetStatus", g_lv800n.base);
    // Other results, such as a refusal while the scanner is off, are returned without this line.
    if (result == TOLMARIX_DEVICE_ERROR && g_lv800n.base.log_enabled)
        std::printf("LV800N_KM_GetStatus : failure in getting sensor status.\n");
    return result;
}

// The front end sends these without any check: no scanner-on or motor test and no delay.
int LV800N_EjectRaw(uint32_t value) { return lv800::LV800_EjectRaw(value, g_lv800n.base); }

int LV800N_RejectRaw(uint32_t value) { return lv800::LV800_RejectRaw(value, g_lv800n.base); }

// A value above 1 (signed) is out of range.
int LV800N_VQ_Setg_UseHold_(uint32_t hold) {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_Setg_UseHold_"))
        return refused;
    // 2 is refused here. A value from 0x80000000 up is negative when signed, so it passes and
    // LV800N_SetUseHold stores it as 1.
    if (static_cast<int32_t>(hold) > 1) return TOLMARIX_OUT_OF_RANGE;
    return LV800N_SetUseHold(hold, g_lv800n);
}

int LV800N_GetUseHold(uint32_t* hold) {
    *hold = g_lv800n.hold;
    return TOLMARIX_OK;
}

// Read into a buffer of the driver's own: the caller's bytes change only on success.
int LV800N_VQ_GetSerial(uint8_t* buffer) {
    if (const int refused = lv800::RefuseWhenOff(g_lv800n.base, "VQ_GetSerial")) return refused;
    std::array<uint8_t, kSerialNumberBytes> serial{};
    const int status = lv800::LV800_ReadSerial(serial, g_lv800n.base);
    // The caller's buffer must have room for kSerialNumberBytes bytes; no length is passed in to
    // check against.
    if (status == TOLMARIX_OK) std::copy(serial.begin(), serial.end(), buffer);
    return status;
}

int LV800N_VQ_SetSerial(uint8_t* buffer) {
    return lv800::SetSerialStep(buffer, "VQ_SetSerial", g_lv800n.base);
}

int LV800N_VQ_MotorGo(uint32_t seconds) {
    return lv800::MotorGoStep(seconds, "VQ_MotorGo", g_lv800n.base);
}

int LV800N_VQ_MotorStart() {
    if (const int refused = RefuseWhenOff("VQ_MotorStart")) return refused;
    // The scanner test is made here because the call below is given just the state and no text to
    // log.
    return LV800N_MotorStart(g_lv800n);
}

int LV800N_VQ_MotorStop() {
    if (const int refused = RefuseWhenOff("VQ_MotorStop")) return refused;
    return LV800N_MotorStop(g_lv800n);
}

int LV800N_VQ_Getg_UseHold_(uint32_t* hold) {
    // Adds the scanner test that LV800N_GetUseHold does not make; a refusal leaves `*hold`
    // unchanged.
    if (const int refused = RefuseWhenOff("VQ_Getg_UseHold_")) return refused;
    return LV800N_GetUseHold(hold);
}

int LV800N_VQ_PaperOut() {
    if (const int refused = RefuseWhenOff("VQ_PaperOut")) return refused;
    // Unlike LV800N_VQ_Eject this makes no motor test of its own, and it uses delay code 1 instead
    // of 0.
    if (lv800::LV800_SetEjectDelay(kPaperOutDelayCode, g_lv800n.base) != TOLMARIX_OK)
        return kFailure;
    return lv800::LV800_EjectRaw(0, g_lv800n.base);
}

int LV800N_RejectPaper() { return LV800N_VQ_Reject(g_lv800n); }

int LV800N_PaperOutOrReject(uint32_t reject) {
    // The two ways out have different conditions: the reject tests the motor but not the scanner,
    // the paper out the scanner but not the motor.
    return reject != 0 ? LV800N_RejectPaper() : LV800N_VQ_PaperOut();
}

int LV800N_SetReverseSpeed(uint32_t speed) {
    // Nothing is sent now; LV800N_VQ_Reject reads the value when it next runs. The index is stored
    // without a range check.
    g_lv800n.reverse_speed = speed;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::lv800n
