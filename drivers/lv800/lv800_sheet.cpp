/*
 * Reads the status word and the serial number, and moves sheets by first sending a delay that fits
 * the motor speed and then the eject or reject request. The functions that take a state do the
 * work through its variant's tables; the LV800_VQ entries put the scanner-on test in front and
 * pass g_lv800. The delay and hold values depend on the cached motor speed index, so that index
 * must be current before a sheet moves or hold is turned on. The use-hold and motor-running flags
 * live outside the driver state.
 */
#include "drivers/lv800/lv800_sheet.h"

#include <algorithm>
#include <span>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kStatusSheetFirst = 0x10;
constexpr uint32_t kStatusSheetSecond = 0x01;
constexpr uint32_t kStatusBit12 = 0x1000;
constexpr uint32_t kStatusImageStored = 0x80000000;
constexpr uint8_t kEntryDelayCode = 0;
constexpr uint8_t kPaperOutDelayCode = 1;
// 64 bits wide so that the product with a 32-bit count of seconds cannot wrap: 5,000,000 seconds
// give 5,000,000,000 ms, more than 32 bits hold.
constexpr uint64_t kMsPerSecond = 1000;

}  // namespace

// The two sensor bits are inverted and change places, while bit 12 passes through. Device word
// 0x1002 has bit 0 clear and bit 1 set, so it gives 0x1010, or 0x80001010 with a stored image.
uint32_t ReportedStatus(uint32_t word, const Lv800State& s) {
    uint32_t out = 0;
    if ((word & 1) == 0) out |= kStatusSheetFirst;
    if ((word & 2) == 0) out |= kStatusSheetSecond;
    if (word & kStatusBit12) out |= kStatusBit12;
    if (s.image_stored) out |= kStatusImageStored;
    return out;
}

int LV800_ReadStatusWord(uint32_t& status, Lv800State& s) {
    uint32_t word = 0;
    const int result = StatusOf(s, Cmd2_ReadStatus(word));
    if (result == TOLMARIX_OK) status = ReportedStatus(word, s);
    return result;
}

int LV800_ReadPaperPresent(uint32_t& paper, Lv800State& s) {
    uint32_t word = 0;
    const int result = StatusOf(s, Cmd2_ReadStatus(word));
    // Since a sheet only adds its bit, the caller must initialise paper: 3 becomes 0x13 with a
    // sheet and 0 without one.
    if (result == TOLMARIX_OK) paper = (word & 1) ? 0 : paper | kStatusSheetFirst;
    return result;
}

int LV800_IsPaper(uint32_t& paper, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_IsPaper")) return refused;
    return LV800_ReadPaperPresent(paper, s);
}

// At speed index 3 the base is 89, so code 0 gives 89 and code 1 gives 133, cut from 133.5. A
// speed index or code past its table takes the fallback and never reads outside it.
uint32_t EjectDelay(uint8_t code, const Lv800State& s) {
    const auto& table = s.variant->eject_base;
    const uint16_t base =
        s.motor_speed < table.size() ? table[s.motor_speed] : s.variant->eject_base_other;
    const auto& factors = s.variant->eject_factors;
    const float factor = code < factors.size() ? factors[code] : 1.0f;
    return static_cast<uint32_t>(static_cast<float>(base) * factor);
}

// The delay is worked out from the speed index at the time of the call, so a later speed change
// needs it sent again; the entries here do so before each sheet move.
int LV800_SetEjectDelay(uint8_t code, Lv800State& s) {
    return LV800_KM_RDelay(EjectDelay(code, s), s);
}

int LV800_SetUseHold(uint32_t value, Lv800State& s) {
    if (value == 0) {
        // The flag changes before the request goes out and is not put back if that fails.
        g_useHold = 0;
        return LV800_KM_HDelay(0, s);
    }
    g_useHold = 1;
    const Lv800Variant& v = *s.variant;
    // Both tests must pass before the lookup below: the first keeps to firmware words that have
    // delays, the second keeps the index inside the table.
    if (!HasSpeedTables(s) || s.motor_speed >= v.hold_delay.size()) return TOLMARIX_FAILURE;
    // The choice matters at speed index 9, where firmware word 0xB702 takes 5 and 0xB700 takes 0.
    const bool alt = std::find(v.hold_delay_alt_words.begin(), v.hold_delay_alt_words.end(),
                               s.fw_word) != v.hold_delay_alt_words.end();
    return LV800_KM_HDelay((alt ? v.hold_delay_alt : v.hold_delay)[s.motor_speed], s);
}

int LV800_GetUseHold(uint32_t& hold) {
    hold = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int LV800_ReadSerial(std::span<uint8_t, kSerialNumberBytes> buffer, Lv800State& s) {
    return StatusOf(s, Cmd2_ReadSerial(buffer));
}

int LV800_WriteSerial(std::span<const uint8_t, kSerialNumberBytes> buffer, Lv800State& s) {
    // A chunk request answers 1 on success, unlike the 0 of this function. Chunks sent before a
    // failing one are not taken back.
    for (uint32_t chunk = 0; chunk < 6; ++chunk)
        if (Cmd2_WriteSerialChunk(buffer, chunk) != 1) return s.variant->request_failure;
    return TOLMARIX_OK;
}

int GetStatusStep(uint32_t& status, const char* name, Lv800State& s) {
    return WhenScannerOn(s, name, [&] { return LV800_ReadStatusWord(status, s); });
}

int SetSerialStep(const uint8_t* buffer, const char* name, Lv800State& s) {
    return WhenScannerOn(s, name, [&] {
        // The pointer carries no length, so the caller's buffer must hold at least
        // kSerialNumberBytes bytes.
        return LV800_WriteSerial(
            std::span<const uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes), s);
    });
}

// The status table's entry.
int LV800_VQ_GetStatus(uint32_t* status) {
    return GetStatusStep(*status, "LV800_VQ_GetStatus", g_lv800);
}

int LV800_VQ_Eject(uint32_t value) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_Eject")) return refused;
    // The motor test comes before the delay request, so a refusal for a running motor sends
    // nothing.
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    if (const int status = LV800_SetEjectDelay(kEntryDelayCode, g_lv800)) return status;
    return LV800_EjectRaw(value, g_lv800);
}

// The argument is not used: the sheet goes back with wIndex 0.
int LV800_VQ_Reject(uint32_t) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_Reject")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    if (const int status = LV800_SetEjectDelay(kEntryDelayCode, g_lv800)) return status;
    return LV800_RejectRaw(0, g_lv800);
}

// A value above 1 (signed) answers 6, as the scanner-off refusal does.
int LV800_VQ_Setg_UseHold_(uint32_t hold) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_Setg_UseHold_")) return refused;
    if (static_cast<int32_t>(hold) > 1) return TOLMARIX_SCANNER_OFF;
    return LV800_SetUseHold(hold, g_lv800);
}

int LV800_VQ_GetSerial(uint8_t* buffer) {
    if (const int refused = RefuseWhenOff(g_lv800, "LV800_VQ_GetTPHDensity")) return refused;
    return LV800_ReadSerial(std::span<uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes),
                            g_lv800);
}

int LV800_VQ_SetSerial(uint8_t* buffer) {
    return SetSerialStep(buffer, "LV800_VQ_GetTPHDensity", g_lv800);
}

int LV800_VQ_PaperOut() {
    return WhenScannerOn(g_lv800, "LV800_VQ_PaperOut", [] {
        // Code 1 lengthens the delay by half: at speed index 9 it is 303 instead of 202.
        if (const int status = LV800_SetEjectDelay(kPaperOutDelayCode, g_lv800)) return status;
        uint32_t dir = 0;
        // The direction is asked of the device, not taken from the cached motor_dir, and a failed
        // read leaves the sheet where it is.
        if (const int status = LV800_ReadMotorDirection(dir, g_lv800)) return status;
        return dir != 0 ? LV800_EjectRaw(0, g_lv800) : LV800_RejectRaw(0, g_lv800);
    });
}

// Blocks the caller for the whole pause. The stop is sent even when the start failed, and its
// status alone is the result.
int MotorGoStep(uint32_t seconds, const char* name, Lv800State& s) {
    return WhenScannerOn(s, name, [&] {
        LV800_MotorStart(s);
        // A pause the clock's milliseconds cannot hold is cut to the longest they can.
        PlatformSleepMs(static_cast<uint32_t>(std::min<uint64_t>(seconds * kMsPerSecond, UINT32_MAX)));
        return LV800_MotorStop(s);
    });
}

int LV800_VQ_MotorGo(uint32_t seconds) { return MotorGoStep(seconds, "LV800_VQ_MotorGo", g_lv800); }

int LV800_VQ_MotorStart() {
    return WhenScannerOn(g_lv800, "LV800_VQ_MotorStart", [] { return LV800_MotorStart(g_lv800); });
}

int LV800_VQ_MotorStop() {
    return WhenScannerOn(g_lv800, "LV800_VQ_MotorStop", [] { return LV800_MotorStop(g_lv800); });
}

int LV800_VQ_Getg_UseHold_(uint32_t* hold) {
    // The pointer is followed only inside the step, once the scanner-on test has passed.
    return WhenScannerOn(g_lv800, "LV800_VQ_Getg_UseHold_", [&] { return LV800_GetUseHold(*hold); });
}

int LV800_RejectPaper() { return LV800_VQ_Reject(0); }

int LV800_PaperOutOrReject(uint32_t value) {
    // The two ways differ in more than direction: the reject uses delay code 0 and refuses while
    // the motor runs, whereas the other uses code 1 and follows the device's motor direction.
    return value != 0 ? LV800_RejectPaper() : LV800_VQ_PaperOut();
}

}  // namespace tolmarix::lv800
