// Calibration exports: sensor calibration, the infrared sensors and the DC motor.
#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "core/status_helpers.h"

using namespace tolmarix;

extern "C" {

// The link test has to come before the routing: VQ_DeviceClose leaves g_modelCode as it was, so
// without it a call after a close would still go to the last device's model.
TOLMARIX_API int VQ_Calibration(uint32_t side) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::calibration>(side);
}

// Neither argument is checked for range here; both go on to the model's operation as received.
TOLMARIX_API int VQ_Calibration2(uint32_t side, uint32_t kind) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::calibration2>(side, kind);
}

// No open test: the calibration of the last open's model.
TOLMARIX_API int VQ_CalibrationNew(uint32_t sides, uint32_t direction, uint32_t eject) {
    return Route<&ModelOperations::calibrationNew>(sides, direction, eject);
}

TOLMARIX_API int VQ_IRSensorCalibration(uint32_t value, uint32_t prepare) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::irSensorCalibration>(value, prepare);
}

// The spelling of the name is part of the C interface. Callers link to it by that name, so
// correcting it would break them.
TOLMARIX_API int VQ_DcMotorCalibartion(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::dcMotorCalibartion>();
}

TOLMARIX_API int VQ_UseSensitivity(uint32_t value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::useSensitivity>(value);
}

TOLMARIX_API int VQ_SetSensitivity(uint32_t value) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setSensitivity>(value);
}

// The first four values share one type and only their position tells them apart, so the order must
// match the operation's.
TOLMARIX_API int VQ_SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                       uint8_t side) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setUserSensitivity>(a, b, c, d, side);
}

TOLMARIX_API int VQ_GetUserSensitivity(uint32_t index, uint32_t* table) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // The link is tested first, so a null table on a closed link answers device error, not out of
    // range. No length is passed: the caller must supply room for whatever the model's operation
    // writes.
    if (table == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getUserSensitivity>(index, table);
}

}  // extern "C"
