#include "drivers/a6/a6_sheet.h"

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "drivers/a6/a6_hold.h"
#include "drivers/a6/a6_requests.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/ptw5/ptw5_status.h"
#include "tolmarix.h"

namespace tolmarix::a6 {
namespace {

constexpr uint32_t kRejectInPlaceRDelay = 180;
constexpr ptw5::PaperEjectVariant kA6PaperEject{MoveRDelayFor, kRejectInPlaceRDelay, true};

}  // namespace

const ptw5::PaperEjectVariant& A6PaperEject() { return kA6PaperEject; }

int A6_PaperStep() {
    ptw5::PTW5_KM_BDelay(0);
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    return ptw5::StatusOf(Cmd2_TphMove());
}

int WriteSerialAndTail(const uint8_t* buffer) {
    if (const int failed = ptw5::WriteSerial(buffer)) return failed;
    int32_t tail = 0;  // read as the device expects; not used further
    A6_ReadSerialTail(tail);
    return TOLMARIX_OK;
}

int A6_ReleaseHeldPaper(ptw5::Ptw5State& s, uint32_t eject, uint32_t speed) {
    if (g_useHold == 0) return TOLMARIX_OK;
    const uint16_t kept = s.motor_speed;
    ptw5::PTW5_SetMotorSpeed(static_cast<uint16_t>(speed), s);
    ptw5::EjectSheet(eject != 0 ? 0 : 1, 0);
    return ptw5::PTW5_SetMotorSpeed(kept, s);
}

int A6_ClearSpeedByte9(A6State& a) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    uint32_t sheet = 0;
    if (ptw5::ReadPaperPresent(sheet) != 0 || sheet == 0) return TOLMARIX_DEVICE_ERROR;
    return A6_WriteSpeedByte(a, 9, 0);
}

int A6_MotorStart() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    g_motorRunning = 1;
    return ptw5::StatusOf(Cmd2_MotorStart());
}

int A6_Reset() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return ptw5::StatusOf(Cmd2_Reset());
}

int A6_GetUseHold(uint32_t& hold) {
    hold = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::a6
