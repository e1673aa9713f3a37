// Sheet-handling exports: eject and reject, by length, and the use-hold setting.
#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_Eject(uint32_t value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::eject>(value);
}

TOLMARIX_API int VQ_Reject(uint32_t value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::reject>(value);
}

TOLMARIX_API int VQ_EjectLength(uint32_t length) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::ejectLength>(length);
}

TOLMARIX_API int VQ_RejectLength(uint32_t length) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::rejectLength>(length);
}

TOLMARIX_API int VQ_SetUseHold(uint32_t hold) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    const auto setUseHold = OperationsFor(g_modelCode).setUseHold;
    if (setUseHold != nullptr) return setUseHold(hold);
    // The other models send the flag with their next scan start.
    g_useHold = hold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_GetUseHold(uint32_t* hold) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (hold == nullptr) return TOLMARIX_OUT_OF_RANGE;
    // The LV800N keeps a hold flag of its own, which VQ_SetUseHold sets for that model.
    const auto getUseHold = OperationsFor(g_modelCode).getUseHold;
    if (getUseHold != nullptr) return getUseHold(hold);
    *hold = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_SetHoldEjectSleepTime(uint32_t time) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setHoldEjectSleepTime>(time);
}

}  // extern "C"
