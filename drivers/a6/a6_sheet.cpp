/*
 * Drives the A6's sheet moves and paper hold, choosing delays and margins by firmware version
 * group and motor speed. SetHoldByGroup changes the connection state's hold flag and sends the
 * sequence of HoldOn or HoldOff. Both sequences look at the speed in the family state, so the
 * speed has to be set before the hold is switched. Sheet moves take their release delay from a
 * separate table through MoveRDelayFor, which the family's eject receives as a function.
 */
#include "drivers/a6/a6_sheet.h"

#include <algorithm>
#include <array>

#include "core/connection_state.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/a6/a6_requests.h"
#include "drivers/ptw5/ptw5_print.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/ptw5/ptw5_sheet.h"
#include "tolmarix.h"

namespace tolmarix::a6 {
namespace {

using ptw5::PTW5_KM_HDelay;
using ptw5::PTW5_KM_RDelay;
using ptw5::PTW5_KM_SetMargine;

// By motor speed 0 to 10; entry 0 stands for any speed outside 1 to 10.
constexpr std::array<uint32_t, 11> kRDelayBase{63, 64, 64, 89, 134, 148, 167, 172, 187, 202, 218};

// Group C while the hold is on, by motor speed 1 to 10.
struct HoldRow {
    uint32_t hdelay, margin_a, margin_b;
};
constexpr std::array<HoldRow, 10> kGroupCHold{{{6, 128, 288}, {6, 128, 288}, {5, 160, 288},
                                                {5, 192, 288}, {4, 224, 288}, {3, 256, 288},
                                                {3, 288, 288}, {2, 320, 288}, {2, 352, 288},
                                                {2, 384, 256}}};
constexpr uint16_t kExtraRDelaySpeed = 2;
constexpr uint32_t kExtraRDelay = 10;

constexpr uint32_t kUnversionedHoldDelay = 24;
constexpr uint32_t kHoldDelay = 3;
constexpr uint32_t kReleaseRDelay = 100;
constexpr uint32_t kReleaseHDelay = 200;
constexpr uint32_t kGroupBMarginA = 256, kGroupBMarginB = 288;
// Group A words that take group B's margins when the hold is switched off.
constexpr uint16_t kReleaseMarginWords[] = {0xD001, 0xD601};

const HoldRow* GroupCRow(uint16_t motor_speed) {
    if (motor_speed < 1 || motor_speed > kGroupCHold.size()) return nullptr;
    // Row 0 belongs to speed 1, so speed 5 reads row 4: hdelay 4, margins 224 and 288. A speed
    // outside the table gives null, and the callers then send none of a row's values.
    return &kGroupCHold[motor_speed - 1];
}

int HoldOn(ptw5::Ptw5State& s) {
    if (!HasVersionWord(s)) return PTW5_KM_HDelay(kUnversionedHoldDelay, s);
    // This request's outcome is what the function returns for a versioned device; the results of
    // the requests after it are dropped.
    const int result = PTW5_KM_RDelay(0);
    switch (VersionGroupOf(s.firmware_word)) {
        case VersionGroup::B:
            PTW5_KM_HDelay(kHoldDelay, s);
            PTW5_KM_SetMargine(kGroupBMarginA, kGroupBMarginB);
            break;
        case VersionGroup::C:
            if (const HoldRow* row = GroupCRow(s.motor_speed)) {
                // At speed 2 the release delay just set to 0 is replaced by 10 before the row's
                // hdelay 6 and margins 128 and 288 go out.
                if (s.motor_speed == kExtraRDelaySpeed) PTW5_KM_RDelay(kExtraRDelay);
                PTW5_KM_HDelay(row->hdelay, s);
                PTW5_KM_SetMargine(row->margin_a, row->margin_b);
            }
            break;
        // The remaining groups get the same hdelay as group B but no margins.
        default: PTW5_KM_HDelay(kHoldDelay, s); break;
    }
    return result;
}

int HoldOff(ptw5::Ptw5State& s) {
    // Unlike HoldOn, this makes no exception for a device without a version word: 100 and 200 are
    // sent for every group.
    PTW5_KM_RDelay(kReleaseRDelay);
    int result = PTW5_KM_HDelay(kReleaseHDelay, s);
    const VersionGroup group = VersionGroupOf(s.firmware_word);
    // The two listed words belong to group A when the hold goes on, yet take group B's 256 and 288
    // here; the other group A words get no margins.
    const bool takes_b_margins =
        group == VersionGroup::B ||
        std::find(std::begin(kReleaseMarginWords), std::end(kReleaseMarginWords),
                  s.firmware_word) != std::end(kReleaseMarginWords);
    if (takes_b_margins) {
        PTW5_KM_SetMargine(kGroupBMarginA, kGroupBMarginB);
    } else if (group == VersionGroup::C) {
        // Group C gets the release delay a second time, and this outcome replaces that of the
        // hdelay request as the result. The margins that follow are the same row HoldOn uses.
        result = PTW5_KM_RDelay(kReleaseRDelay);
        if (const HoldRow* row = GroupCRow(s.motor_speed))
            PTW5_KM_SetMargine(row->margin_a, row->margin_b);
    }
    return result;
}

constexpr uint32_t kRejectInPlaceRDelay = 180;
constexpr ptw5::PaperEjectVariant kA6PaperEject{MoveRDelayFor, kRejectInPlaceRDelay, true};

}  // namespace

uint32_t RDelayFor(uint32_t motor_speed, uint8_t mode) {
    const uint32_t base = kRDelayBase[motor_speed >= 1 && motor_speed <= 10 ? motor_speed : 0];
    // Whole numbers, so that the table's values come out exactly.
    if (mode == 1) return base * 3 / 2;
    // Multiplying before dividing keeps the fraction until the end: at speed 3 the base 89 gives
    // 623 / 10 = 62 here, and 267 / 2 = 133 in mode 1.
    if (mode == 2) return base * 7 / 10;
    return base;
}

uint32_t MoveRDelayFor(uint32_t motor_speed) { return RDelayFor(motor_speed, 2); }

int A6_SetRDelayBySpeed(ptw5::Ptw5State& s, uint8_t mode) {
    return PTW5_KM_RDelay(RDelayFor(s.motor_speed, mode));
}

int SetHoldByGroup(ptw5::Ptw5State& s, uint32_t hold) {
    if (hold != 0) {
        // Any non-zero argument is stored as 1, so code that passes the flag back, as the scan
        // preamble does, hands over a plain 0 or 1.
        g_useHold = 1;
        return HoldOn(s);
    }
    const int result = HoldOff(s);
    g_useHold = 0;
    return result;
}

const ptw5::PaperEjectVariant& A6PaperEject() { return kA6PaperEject; }

int A6_PaperStep() {
    // This goes out before the motor test, so a refused step has still sent the delay.
    ptw5::PTW5_KM_BDelay(0);
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    return ptw5::PTW5_TPHMoveRaw();
}

int A6_ReleaseHeldPaper(ptw5::Ptw5State& s, uint32_t eject, uint32_t speed) {
    if (g_useHold == 0) return TOLMARIX_OK;
    // Saved first because the speed call below works on the same state; the old speed is put back
    // whether or not the sheet moved.
    const uint16_t kept = s.motor_speed;
    ptw5::PTW5_SetMotorSpeed(static_cast<uint16_t>(speed), s);
    // EjectSheet takes 0 for eject and 1 for reject, the reverse of this function's `eject`
    // argument.
    ptw5::EjectSheet(eject != 0 ? 0 : 1, 0);
    return ptw5::PTW5_SetMotorSpeed(kept, s);
}

int A6_ClearSpeedByte9(A6State& a) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    uint32_t sheet = 0;
    // A failed status read and an absent sheet give the same error, and `sheet` is not looked at
    // after a failed read.
    if (ptw5::ReadPaperPresent(sheet) != 0 || sheet == 0) return TOLMARIX_DEVICE_ERROR;
    return A6_WriteSpeedByte(a, 9, 0);
}

int A6_MotorStart() { return ptw5::PTW5_MotorStart(); }
int A6_Reset() { return ptw5::PTW5_Reset(); }
int A6_GetUseHold(uint32_t& hold) { return ptw5::PTW5_GetUseHold(hold); }

// The A6's entries.
// The A6 has no firmware classes, so only the two sheet bits are reported.
int A6_VQ_GetStatus(uint32_t* word) { return ptw5::GetStatus(g_a6.family, *word); }
// Eject and reject share one family function; the leading 0 or 1 picks the direction.
int A6_VQ_Eject(uint32_t value) { return ptw5::EjectSheet(0, static_cast<uint8_t>(value)); }
int A6_VQ_Reject(uint32_t value) { return ptw5::EjectSheet(1, static_cast<uint8_t>(value)); }
int A6_VQ_SetUseHold(uint32_t hold) { return SetHoldByGroup(g_a6.family, hold); }
int A6_VQ_ScanPaperEject(int32_t first, int32_t direction, int32_t speed) {
    return ptw5::ScanPaperEject(g_a6.family, first, direction, speed, A6PaperEject());
}

}  // namespace tolmarix::a6
