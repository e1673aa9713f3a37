#include "drivers/a6/a6_sheet.h"

#include "api/connection_state.h"
#include "device/command_set2.h"
#include "drivers/a6/a6_hold.h"
#include "drivers/a6/a6_requests.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"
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

}  // namespace tolmarix::a6
