// Device-parameter exports: ADC groups and configuration, colour parameters, LED, motor and the
// use option.
#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/command_set2.h"
#include "device/param_records.h"

using namespace tolmarix;

extern "C" {

// The four bytes are passed by position only. VQ_GetAdcConfig uses the same order, so a change to
// one signature must be made to the other.
TOLMARIX_API int VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0,
                                 uint8_t threshold1) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setAdcConfig>(rlevel, speed, threshold0, threshold1);
}

TOLMARIX_API int VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                                 uint8_t* threshold1) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // AnyNull folds the tests over all four pointers, so a single null refuses the whole call
    // before the operation can write any of the others.
    if (AnyNull(rlevel, speed, threshold0, threshold1)) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getAdcConfig>(rlevel, speed, threshold0, threshold1);
}

// Each of the three parameter groups has an operation of its own instead of an index argument, so
// a change to one group's handling has to be repeated for the other two.
TOLMARIX_API int VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setAdcParam0>(gain, offset, bright, contrast);
}

TOLMARIX_API int VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright,
                                 uint8_t* contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // The caller must take all four values; there is no way to leave one out by passing null.
    if (AnyNull(gain, offset, bright, contrast)) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getAdcParam0>(gain, offset, bright, contrast);
}

TOLMARIX_API int VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setAdcParam1>(gain, offset, bright, contrast);
}

TOLMARIX_API int VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright,
                                 uint8_t* contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (AnyNull(gain, offset, bright, contrast)) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getAdcParam1>(gain, offset, bright, contrast);
}

// The four bytes are not checked here, and the order gain, offset, bright, contrast is the same
// for each group and for the getters.
TOLMARIX_API int VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setAdcParam2>(gain, offset, bright, contrast);
}

TOLMARIX_API int VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright,
                                 uint8_t* contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (AnyNull(gain, offset, bright, contrast)) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getAdcParam2>(gain, offset, bright, contrast);
}

// Channel comes before side, and all six arguments are bytes, so the compiler would not notice a
// swap. Neither selector is checked for range here.
TOLMARIX_API int VQ_SetColorAdcParam(uint8_t channel, uint8_t side, uint8_t gain, uint8_t offset,
                                     uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setColorAdcParam>(channel, side, gain, offset, bright, contrast);
}

TOLMARIX_API int VQ_GetColorAdcParam(uint8_t channel, uint8_t side, uint8_t* gain, uint8_t* offset,
                                     uint8_t* bright, uint8_t* contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // Only the out pointers are tested; a channel or side that does not exist is left to the
    // model's operation.
    if (AnyNull(gain, offset, bright, contrast)) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getColorAdcParam>(channel, side, gain, offset, bright, contrast);
}

// The set number comes first and selects where the three colour values go; it is passed on
// unchecked.
TOLMARIX_API int VQ_SetThresholdColor(uint8_t set, uint8_t red, uint8_t green, uint8_t blue) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setThresholdColor>(set, red, green, blue);
}

TOLMARIX_API int VQ_GetThresholdColor(uint8_t set, uint8_t* red, uint8_t* green, uint8_t* blue) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // Three pointers this time: AnyNull takes any number of them, so the test must name each out
    // pointer of the call.
    if (AnyNull(red, green, blue)) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getThresholdColor>(set, red, green, blue);
}

// Goes through the model's operation, whereas VQ_GetLedBright reads the parameter block itself. A
// model added to one path is not added to the other.
TOLMARIX_API int VQ_SetLedBright(uint8_t level) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setLedBright>(level);
}

TOLMARIX_API int VQ_SetColorLedBright(uint8_t channel, uint8_t side, uint8_t level) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setColorLedBright>(channel, side, level);
}

// The read counterpart of VQ_SetColorLedBright, with the same channel and side order.
// VQ_GetLedBright does not cover models that keep a level per channel, so they need this call.
TOLMARIX_API int VQ_GetColorLedBright(uint8_t channel, uint8_t side, uint8_t* level) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (level == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getColorLedBright>(channel, side, level);
}

// Chosen by model, while VQ_LEDStatus sends the LED request by interface kind. The two can
// therefore differ in which devices they support.
TOLMARIX_API int VQ_LEDOn(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::ledOn>();
}

TOLMARIX_API int VQ_LEDOff(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::ledOff>();
}

// No test of g_scannerOn or g_motorRunning here: unlike start and stop, this export asks only for
// an open link.
TOLMARIX_API int VQ_SetMotorSpeed(uint32_t speed) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setMotorSpeed>(speed);
}

TOLMARIX_API int VQ_SetMotorDir(uint32_t direction) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setMotorDir>(direction);
}

// The model's operation gets the caller's pointer itself, so whether a failed call leaves the
// value alone is decided there.
TOLMARIX_API int VQ_GetMotorDir(uint32_t* direction) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (direction == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getMotorDir>(direction);
}

// No open test: the speed applies to the model of the last open.
TOLMARIX_API int VQ_SetPaperOutSpeed(uint32_t speed) {
    return Route<&ModelOperations::setPaperOutSpeed>(speed);
}

// Unlike VQ_SetPaperOutSpeed this needs an open link. The three values share one type, so their
// order is the only thing that keeps them apart.
TOLMARIX_API int VQ_SetScanEjectSpeedandDir(uint32_t speed, uint32_t a, uint32_t b) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::setScanEjectSpeedandDir>(speed, a, b);
}

// By model code: the LED byte of the model's parameter block.
TOLMARIX_API int VQ_GetLedBright(uint8_t* level) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (level == nullptr) return TOLMARIX_OUT_OF_RANGE;
    int result = 0;
    uint8_t led = 0;
    // The model code, not the interface kind, selects the block, because models of one command set
    // lay it out differently: RK350 and RK370XE use the Tri block, RK220 and RK220G the plain one.
    switch (g_modelCode) {
        case kModelRK350:
        case kModelRK370XE: {
            // The braces give each case its own scope, which lets several cases declare a variable
            // named block with different types.
            TriAdcParamBlock block;
            result = Cmd1_ReadTriAdcParamBlock(block);
            led = block.Led_bright;
            break;
        }
        case kModelRK220:
        case kModelRK220G: {
            AdcParamBlock block;
            result = Cmd1_ReadAdcParamBlock(block);
            led = block.Led_bright;
            break;
        }
        case kModelPTW5:
        case kModelA6:
        case kModelLV800:
        case kModelLV800N: {
            // This group alone needs the scanner switched on, and the test stands before the
            // request so that nothing is sent when it is off. The groups above answer with the
            // scanner off as well.
            if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
            AdcParamBlock block;
            result = Cmd2_ReadAdcParamBlock(block);
            led = block.Led_bright;
            break;
        }
        default: return TOLMARIX_NOT_SUPPORTED;  // the colour model keeps its LED per channel
    }
    // The level reaches the caller only after a read that answered 1; after a failure the caller's
    // byte keeps its old value and the result is a device error.
    if (result == 1) *level = led;
    return FromCommand(result);
}

// The state byte goes into the request as given and needs no scanner-on state. An open link
// without a known interface kind answers device error here, where the motor exports answer not
// supported.
TOLMARIX_API int VQ_LEDStatus(uint8_t state) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_interfaceKind) {
        case kKindCommandSet1: return FromCommand(Cmd1_SetLed(state));
        case kKindCommandSet2: return FromCommand(Cmd2_SetLed(state));
        default: return TOLMARIX_DEVICE_ERROR;
    }
}

// The order of the tests sets the answer: closed link first, then scanner off, then already
// running. After VQ_ScannerOn, two starts in a row send one request if the first succeeds; the
// second returns OK from the flag alone.
TOLMARIX_API int VQ_MotorStart(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning == 1) return TOLMARIX_OK;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_MotorStart(); break;
        case kKindCommandSet2: result = Cmd2_MotorStart(); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    // Only a start that went through runs the motor; a failed one must not block what follows.
    if (result == 1) g_motorRunning = 1;
    return FromCommand(result);
}

// The running flag is not consulted, so a stop is sent even if the library believes the motor is
// still. That lets a caller stop a motor whose start was reported as failed.
TOLMARIX_API int VQ_MotorStop(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_MotorStop(); break;
        case kKindCommandSet2: result = Cmd2_MotorStop(); break;
        // Leaves before the flag is cleared, so with no known interface kind the motor state stays
        // as it was.
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    // With the flag at 0 the next VQ_MotorStart sends a real request; left at 1 it would return OK
    // without sending anything.
    g_motorRunning = 0;  // also when the request failed
    return FromCommand(result);
}

// Both options travel in one request, so a caller changing one must supply the other too. The
// command's 1 becomes OK (0), and any other result a device error.
TOLMARIX_API int VQ_SetUseOption(uint32_t option0, uint32_t option1) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_interfaceKind) {
        case kKindCommandSet1: return FromCommand(Cmd1_WriteUseOption(option0, option1));
        case kKindCommandSet2: return FromCommand(Cmd2_WriteUseOption(option0, option1));
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

}  // extern "C"
