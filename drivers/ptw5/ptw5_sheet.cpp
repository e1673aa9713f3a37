/*
 * Turns the device's status word into the reported one and runs the motor and sheet moves. The
 * motor, reset and eject functions first require the scanner-on flag, and the ejects stop a
 * running motor before they send their own request. ScanPaperEject builds on these pieces: it sets
 * the speed, an optional delay and the direction, then ejects or rejects. The flags live in the
 * connection state, while speeds and the firmware class come from the driver state passed in.
 */
#include "drivers/ptw5/ptw5_sheet.h"

#include <array>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/platform_table.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {
namespace {

// By motor speed 0 to 10; entry 0 stands for any speed outside 1 to 10.
constexpr std::array<uint32_t, 11> kHoldDelay{10, 18, 18, 15, 10, 10, 8, 7, 7, 7, 6};
constexpr std::array<uint32_t, 11> kRDelay{10, 26, 26, 24, 22, 20, 18, 16, 14, 12, 10};
// SetDefaultSpeed accepts this value itself; ScanPaperEject stops one short of it and treats 10 as
// 0.
constexpr int32_t kSpeedSteps = 10;
constexpr PaperEjectVariant kPtw5PaperEject{};

uint32_t BySpeed(const std::array<uint32_t, 11>& table, uint32_t speed) {
    // The range test also keeps the index inside the table: the load-time motor speed of 1900 uses
    // entry 0 and gives 10.
    return table[speed >= 1 && speed <= 10 ? speed : 0];
}

}  // namespace

uint32_t ReportedStatus(uint32_t device, const Ptw5State& s) {
    uint32_t word = 0;
    // Both sensor bits are inverted: device word 0 reports 0x11, and device word 2 reports 0x10.
    if ((device & 1) == 0) word |= 0x10;
    if ((device & 2) == 0) word |= 0x1;
    // The extra bits are this firmware's alone: a class-2 scanner opened after one keeps the
    // subclass, not the bits.
    if (s.firmware_class == 3 && s.firmware_subclass == 3) {
        // Bits 28 to 30 are inverted but bit 31 is not: device word 0x80000000 gives 0x70000211 on
        // this firmware.
        word |= ~device & 0x70000000u;
        if (device & 0x80000000u) word |= 0x200;
    }
    return word;
}

int GetStatus(const Ptw5State& s, uint32_t& word) {
    uint32_t device = 0;
    if (Cmd2_ReadStatus(device) != 1) return 4;
    word = ReportedStatus(device, s);
    return 0;
}

int ReadPaperPresent(uint32_t& word) {
    uint32_t device = 0;
    if (Cmd2_ReadStatus(device) != 1) return 4;
    // Cleared first: the caller's other bits are not the device's.
    word = (device & 1) ? 0 : 0x10;
    return 0;
}

const PaperEjectVariant& Ptw5PaperEject() { return kPtw5PaperEject; }

uint32_t HoldDelayFor(uint32_t motor_speed) { return BySpeed(kHoldDelay, motor_speed); }
uint32_t RDelayFor(uint32_t motor_speed) { return BySpeed(kRDelay, motor_speed); }

int MotorStop() {
    // When refused, no request is sent and the motor-running flag stays as it was.
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    const int result = StatusOf(Cmd2_MotorStop());
    g_motorRunning = 0;
    return result;
}

int PTW5_MotorStart() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    g_motorRunning = 1;
    return StatusOf(Cmd2_MotorStart());
}

int PTW5_Reset() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return StatusOf(Cmd2_Reset());
}

int PTW5_GetUseHold(uint32_t& hold) {
    // Any nonzero flag is reported as exactly 1.
    hold = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int PTW5_GetUseOption(const Ptw5State& s, int32_t& a, int32_t& b) {
    a = s.use_option[0];
    b = s.use_option[1];
    return TOLMARIX_OK;
}

namespace {

int PaperEject(uint8_t mode, uint8_t b) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    // The stop's outcome is dropped, so the eject request goes out even if the stop failed.
    if (g_motorRunning) MotorStop();
    return StatusOf(Cmd2_PaperEject(mode, b));
}

}  // namespace

int PTW5_PaperEjectMode1(uint8_t b) { return PaperEject(1, b); }
int PTW5_PaperEjectMode0(uint8_t b) { return PaperEject(0, b); }

int EjectSheet(uint8_t mode, uint8_t index) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    // The scanner-on test above has already passed, so MotorStop will not refuse here.
    if (g_motorRunning) MotorStop();
    return StatusOf(Cmd2_Eject(mode, index));
}

int SetUseHold(Ptw5State& s, uint32_t hold) {
    if (hold != 0) {
        g_useHold = 1;
        // The delay is chosen from the motor speed at this moment; a later speed change does not
        // pass through here again.
        return PTW5_KM_HDelay(HoldDelayFor(s.motor_speed), s);
    }
    const int result = PTW5_KM_HDelay(0, s);
    g_useHold = 0;
    return result;
}

int ScanPaperEject(Ptw5State& s, int32_t first, int32_t direction, int32_t speed,
                   const PaperEjectVariant& v) {
    // Speeds outside the steps 1 to 9 count as 0, negative ones too: they would become the
    // index of every later scan start.
    if (speed >= kSpeedSteps || speed < 0) speed = 0;
    // The pause comes before the test of first, so a refused call takes these 10 ms too.
    PlatformSleepMs(10);
    if (first != 0) return TOLMARIX_FAILURE;
    const auto step = static_cast<uint8_t>(speed);
    // The motor speed is read when the lambda is called, not when it is created, so a call after
    // PTW5_SetMotorSpeed uses the speed then in force. A null move_delay also turns off
    // reject_delay.
    auto delay = [&s, &v](bool reject_in_place) {
        if (v.move_delay == nullptr) return;
        PTW5_KM_RDelay(reject_in_place ? v.reject_delay : v.move_delay(s.motor_speed));
    };
    if (speed != 0) {
        // Taken before the speed changes below, since afterwards s.motor_speed may no longer hold
        // the earlier one. With the PTW5's variant and the load-time default, a move at speed 3
        // ends by setting speed 6.
        const auto back = v.restores_speed ? s.motor_speed
                                           : static_cast<uint16_t>(s.default_motor_speed);
        // This outlasts the call and applies to later scan starts; a call with speed 0 leaves the
        // index unchanged.
        s.scan_start_index = step;
        PTW5_SetMotorSpeed(step, s);
        delay(false);
        if (direction != 0) {
            SetMotorDir(s, 1);
            EjectSheet(0);
        } else {
            EjectSheet(1);
        }
        PTW5_SetMotorSpeed(back, s);
    } else if (direction != 0) {
        delay(false);
        SetMotorDir(s, 1);
        EjectSheet(0);
    } else {
        // A reject at the current speed is the one case that uses the variant's fixed delay
        // instead of the one computed from the speed.
        delay(true);
        SetMotorDir(s, 0);
        EjectSheet(1);
    }
    // The outcomes of the requests above are not collected, so this answer does not confirm that
    // the sheet moved.
    return TOLMARIX_OK;
}

int SetDefaultSpeed(Ptw5State& s, int32_t speed) {
    // Both ends are allowed: 0 and 10 are stored, -1 and 11 are refused with the old default kept.
    if (speed < 0 || speed > kSpeedSteps) return TOLMARIX_OUT_OF_RANGE;
    s.default_motor_speed = speed;
    return TOLMARIX_OK;
}

int SetEjectSpeed(Ptw5State& s, int32_t speed) {
    const int result = PTW5_SetMotorSpeed(static_cast<uint16_t>(speed), s);
    if (result == 0) s.eject_speed = speed;
    // Uses the state's motor speed rather than the argument, and runs after a failed change too;
    // its own outcome is dropped.
    PTW5_KM_RDelay(RDelayFor(s.motor_speed));
    return result;
}

// The PTW5's entries.
int PTW5_VQ_GetStatus(uint32_t* word) { return GetStatus(g_ptw5, *word); }
int PTW5_VQ_Eject() { return EjectSheet(0); }
int PTW5_VQ_Reject() { return EjectSheet(1); }
int PTW5_VQ_SetUseHold(uint32_t hold) { return SetUseHold(g_ptw5, hold); }
int PTW5_VQ_ScanPaperEject(int32_t first, int32_t direction, int32_t speed) {
    // Leaves out the variant, so the PTW5's default applies.
    return ScanPaperEject(g_ptw5, first, direction, speed);
}

}  // namespace tolmarix::ptw5
