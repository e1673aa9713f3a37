// Sheet-handling exports: eject and reject, by length, and the use-hold setting.
#include "api/driver_entries.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_Eject(uint32_t value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_Eject(value);
        case kModelRK220: return rk220::RK220_VQ_Eject(value);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_Eject(value);
        case kModelRK220K: return rk220k::RK220K_VQ_Eject(value);
        case kModelRK220G: return rk220g::RK220G_VQ_Eject(value);
        case kModelPTW5: return ptw5::PTW5_VQ_Eject();
        case kModelA6: return a6::A6_VQ_Eject(value);
        case kModelLV800: return lv800::LV800_VQ_Eject(value);
        case kModelLV800N: return lv800n::LV800N_EjectRaw(value);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_Reject(uint32_t value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_Reject(value);
        case kModelRK220: return rk220::RK220_VQ_Reject(value);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_Reject(value);
        case kModelRK220K: return rk220k::RK220K_VQ_Reject(value);
        case kModelRK220G: return rk220g::RK220G_VQ_Reject(value);
        case kModelPTW5: return ptw5::PTW5_VQ_Reject();
        case kModelA6: return a6::A6_VQ_Reject(value);
        case kModelLV800: return lv800::LV800_VQ_Reject(value);
        case kModelLV800N: return lv800n::LV800N_RejectRaw(value);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_EjectLength(uint32_t length) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK350) return rk350::RK350_VQ_EjectLength(length);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_RejectLength(uint32_t length) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK350) return rk350::RK350_VQ_RejectLength(length);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_SetUseHold(uint32_t hold) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelPTW5: return ptw5::PTW5_VQ_SetUseHold(hold);
        case kModelA6: return a6::A6_VQ_SetUseHold(hold);
        case kModelLV800: return lv800::LV800_VQ_Setg_UseHold_(hold);
        case kModelLV800N: return lv800n::LV800N_VQ_Setg_UseHold_(hold);
        default:
            // The other models send the flag with their next scan start.
            g_useHold = hold != 0 ? 1 : 0;
            return TOLMARIX_OK;
    }
}

TOLMARIX_API int VQ_GetUseHold(uint32_t* hold) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (hold == nullptr) return TOLMARIX_OUT_OF_RANGE;
    // The LV800N keeps a hold flag of its own, which VQ_SetUseHold sets for that model.
    if (g_modelCode == kModelLV800N) return lv800n::LV800N_GetUseHold(hold);
    *hold = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

TOLMARIX_API int VQ_SetHoldEjectSleepTime(uint32_t time) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220K) return rk220k::RK220K_VQ_SetHoldEjectSleepTime(time);
    return TOLMARIX_NOT_SUPPORTED;
}

}  // extern "C"
