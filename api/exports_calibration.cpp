// Calibration exports: sensor calibration, the infrared sensors and the DC motor.
#include "api/driver_entries.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_Calibration(uint32_t side) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_Calibration();
        case kModelRK220: return rk220::RK220_VQ_Calibration(side);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_Calibration();
        case kModelRK220K: return rk220k::RK220K_VQ_Calibration(side);
        case kModelRK220G: return rk220g::RK220G_VQ_Calibration(side);
        case kModelPTW5: return ptw5::PTW5_VQ_Calibration();
        case kModelA6: return a6::A6_VQ_Calibration(side);
        case kModelLV800: return lv800::LV800_VQ_Calibration();
        case kModelLV800N: return lv800n::LV800N_VQ_Calibration();
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_Calibration2(uint32_t side, uint32_t kind) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode != kModelRK220G) return TOLMARIX_NOT_SUPPORTED;
    // Kind 0 is the ordinary calibration, any other the grey-option calibration.
    return kind == 0 ? rk220g::RK220G_VQ_Calibration(side) : rk220g::RK220G_VQ_Calibration2(side);
}

// No open test: the calibration of the last open's model.
TOLMARIX_API int VQ_CalibrationNew(uint32_t sides, uint32_t direction, uint32_t eject) {
    if (g_modelCode == kModelPTW5 || g_modelCode == kModelA6)
        return ptw5::PTW5_VQ_CalibrationNew(sides, direction, eject);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_IRSensorCalibration(uint32_t value, uint32_t prepare) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_IRSensorCalibration(value, prepare);
        case kModelRK220G: return rk220g::RK220G_VQ_IRSensorCalibration(value, prepare);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_DcMotorCalibartion(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK370XE) return rk370xe::RK370XE_VQ_DcMotorCalibartion();
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_UseSensitivity(uint32_t value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_UseSensitivity(value);
        case kModelRK220G: return rk220g::RK220G_VQ_UseSensitivity(value);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetSensitivity(uint32_t value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_SetSensitivity(value);
        case kModelRK220G: return rk220g::RK220G_VQ_SetSensitivity(value);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                       uint8_t side) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_SetUserSensitivity(a, b, c, d, side);
        case kModelRK220G: return rk220g::RK220G_VQ_SetUserSensitivity(a, b, c, d, side);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetUserSensitivity(uint32_t index, uint32_t* table) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (table == nullptr) return TOLMARIX_OUT_OF_RANGE;
    switch (g_modelCode) {
        case kModelRK220: return rk220::RK220_VQ_GetUserSensitivity(index, table);
        case kModelRK220G: return rk220g::RK220G_VQ_GetUserSensitivity(index, table);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

}  // extern "C"
