// Device-parameter exports: ADC groups and configuration, colour parameters, LED, motor and the
// use option.
#include "api/driver_entries.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/command_set2.h"
#include "device/param_records.h"

using namespace tolmarix;

extern "C" {

TOLMARIX_API int VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0,
                                 uint8_t threshold1) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    const uint8_t r = rlevel, s = speed, t0 = threshold0, t1 = threshold1;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_SetAdcConfig(r, s, t0, t1);
        case kModelRK220: return rk220::RK220_VQ_SetAdcConfig(r, s, t0, t1);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_SetAdcConfig(r, s, t0, t1);
        case kModelRK220G: return rk220g::RK220G_VQ_SetAdcConfig(r, s, t0, t1);
        case kModelPTW5:
        case kModelA6: return ptw5::PTW5_VQ_SetAdcConfig(r, s, t0, t1);
        case kModelLV800: return lv800::LV800_VQ_SetAdcConfig(r, s, t0, t1);
        case kModelLV800N: return lv800n::LV800N_KM_SetAdcConfig(r, s, t0, t1);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                                 uint8_t* threshold1) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (AnyNull(rlevel, speed, threshold0, threshold1)) return TOLMARIX_OUT_OF_RANGE;
    uint8_t *r = rlevel, *s = speed, *t0 = threshold0, *t1 = threshold1;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_GetAdcConfig(r, s, t0, t1);
        case kModelRK220: return rk220::RK220_VQ_GetAdcConfig(r, s, t0, t1);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_GetAdcConfig(r, s, t0, t1);
        case kModelRK220G: return rk220g::RK220G_VQ_GetAdcConfig(r, s, t0, t1);
        case kModelPTW5: return ptw5::PTW5_VQ_GetAdcConfig(r, s, t0, t1);
        case kModelA6: return a6::A6_VQ_GetAdcConfig(r, s, t0, t1);
        case kModelLV800: return lv800::LV800_VQ_GetAdcConfig(r, s, t0, t1);
        case kModelLV800N: return lv800n::LV800N_KM_GetAdcConfig(r, s, t0, t1);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    const uint8_t g = gain, o = offset, b = bright, c = contrast;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_SetAdcParam0(g, o, b, c);
        case kModelRK220: return rk220::RK220_VQ_SetAdcParam0(g, o, b, c);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_SetAdcParam0(g, o, b, c);
        case kModelRK220G: return rk220g::RK220G_VQ_SetAdcParam0(g, o, b, c);
        case kModelPTW5: return ptw5::PTW5_VQ_SetAdcParam0(g, o, b, c);
        case kModelA6: return a6::A6_VQ_SetAdcParam0(g, o, b, c);
        case kModelLV800: return lv800::LV800_VQ_SetAdcParam0(g, o, b, c);
        case kModelLV800N: return lv800n::LV800N_KM_SetAdcParam0(g, o, b, c);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright,
                                 uint8_t* contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (AnyNull(gain, offset, bright, contrast)) return TOLMARIX_OUT_OF_RANGE;
    uint8_t *g = gain, *o = offset, *b = bright, *c = contrast;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_GetAdcParam0(g, o, b, c);
        case kModelRK220: return rk220::RK220_VQ_GetAdcParam0(g, o, b, c);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_GetAdcParam0(g, o, b, c);
        case kModelRK220G: return rk220g::RK220G_VQ_GetAdcParam0(g, o, b, c);
        case kModelPTW5: return ptw5::PTW5_VQ_GetAdcParam0(g, o, b, c);
        case kModelA6: return a6::A6_VQ_GetAdcParam0(g, o, b, c);
        case kModelLV800: return lv800::LV800_VQ_GetAdcParam0(g, o, b, c);
        case kModelLV800N: return lv800n::LV800N_KM_GetAdcParam0(g, o, b, c);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    const uint8_t g = gain, o = offset, b = bright, c = contrast;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_SetAdcParam1(g, o, b, c);
        case kModelRK220: return rk220::RK220_VQ_SetAdcParam1(g, o, b, c);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_SetAdcParam1(g, o, b, c);
        case kModelRK220G: return rk220g::RK220G_VQ_SetAdcParam1(g, o, b, c);
        case kModelPTW5: return ptw5::PTW5_VQ_SetAdcParam1(g, o, b, c);
        case kModelA6: return a6::A6_VQ_SetAdcParam1(g, o, b, c);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright,
                                 uint8_t* contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (AnyNull(gain, offset, bright, contrast)) return TOLMARIX_OUT_OF_RANGE;
    uint8_t *g = gain, *o = offset, *b = bright, *c = contrast;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_GetAdcParam1(g, o, b, c);
        case kModelRK220: return rk220::RK220_VQ_GetAdcParam1(g, o, b, c);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_GetAdcParam1(g, o, b, c);
        case kModelRK220G: return rk220g::RK220G_VQ_GetAdcParam1(g, o, b, c);
        case kModelPTW5: return ptw5::PTW5_VQ_GetAdcParam1(g, o, b, c);
        case kModelA6: return a6::A6_VQ_GetAdcParam1(g, o, b, c);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetAdcParam2(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_SetAdcParam2(gain, offset, bright, contrast);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_SetAdcParam2(gain, offset, bright, contrast);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetAdcParam2(uint8_t* gain, uint8_t* offset, uint8_t* bright,
                                 uint8_t* contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (AnyNull(gain, offset, bright, contrast)) return TOLMARIX_OUT_OF_RANGE;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_GetAdcParam2(gain, offset, bright, contrast);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_GetAdcParam2(gain, offset, bright, contrast);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetColorAdcParam(uint8_t channel, uint8_t side, uint8_t gain, uint8_t offset,
                                     uint8_t bright, uint8_t contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode != kModelRK220K) return TOLMARIX_NOT_SUPPORTED;
    return rk220k::RK220K_VQ_SetColorAdcParam(channel, side, gain, offset, bright, contrast);
}

TOLMARIX_API int VQ_GetColorAdcParam(uint8_t channel, uint8_t side, uint8_t* gain, uint8_t* offset,
                                     uint8_t* bright, uint8_t* contrast) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (AnyNull(gain, offset, bright, contrast)) return TOLMARIX_OUT_OF_RANGE;
    if (g_modelCode != kModelRK220K) return TOLMARIX_NOT_SUPPORTED;
    return rk220k::RK220K_VQ_GetColorAdcParam(channel, side, gain, offset, bright, contrast);
}

TOLMARIX_API int VQ_SetThresholdColor(uint8_t set, uint8_t red, uint8_t green, uint8_t blue) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode != kModelRK220K) return TOLMARIX_NOT_SUPPORTED;
    return rk220k::RK220K_VQ_SetThresholdColor(set, red, green, blue);
}

TOLMARIX_API int VQ_GetThresholdColor(uint8_t set, uint8_t* red, uint8_t* green, uint8_t* blue) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (AnyNull(red, green, blue)) return TOLMARIX_OUT_OF_RANGE;
    if (g_modelCode != kModelRK220K) return TOLMARIX_NOT_SUPPORTED;
    return rk220k::RK220K_VQ_GetThresholdColor(set, red, green, blue);
}

TOLMARIX_API int VQ_SetLedBright(uint8_t level) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_SetLedBright(level);
        case kModelRK220: return rk220::RK220_VQ_SetLedBright(level);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_SetLedBright(level);
        case kModelRK220G: return rk220g::RK220G_VQ_SetLedBright(level);
        case kModelPTW5: return ptw5::PTW5_VQ_SetLedBright(level);
        case kModelA6: return a6::A6_VQ_SetLedBright(level);
        case kModelLV800: return lv800::LV800_VQ_SetLedBright(level);
        case kModelLV800N: return lv800n::LV800N_VQ_SetLedBright(level);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetColorLedBright(uint8_t channel, uint8_t side, uint8_t level) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode != kModelRK220K) return TOLMARIX_NOT_SUPPORTED;
    return rk220k::RK220K_VQ_SetColorLedBright(channel, side, level);
}

TOLMARIX_API int VQ_GetColorLedBright(uint8_t channel, uint8_t side, uint8_t* level) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (level == nullptr) return TOLMARIX_OUT_OF_RANGE;
    if (g_modelCode != kModelRK220K) return TOLMARIX_NOT_SUPPORTED;
    return rk220k::RK220K_VQ_GetColorLedBright(channel, side, level);
}

TOLMARIX_API int VQ_LEDOn(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_LEDOn();
        case kModelRK220: return rk220::RK220_VQ_LEDOn();
        case kModelRK370XE: return rk370xe::RK370XE_VQ_LEDOn();
        case kModelRK220G: return rk220g::RK220G_VQ_LEDOn();
        case kModelPTW5: return ptw5::PTW5_VQ_LEDOn();
        case kModelA6: return a6::A6_VQ_LEDOn();
        case kModelLV800: return lv800::LV800_VQ_LEDOn();
        case kModelLV800N: return lv800n::LV800N_VQ_LEDOn();
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_LEDOff(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_LEDOff();
        case kModelRK220: return rk220::RK220_VQ_LEDOff();
        case kModelRK370XE: return rk370xe::RK370XE_VQ_LEDOff();
        case kModelRK220G: return rk220g::RK220G_VQ_LEDOff();
        case kModelPTW5: return ptw5::PTW5_VQ_LEDOff();
        case kModelA6: return a6::A6_VQ_LEDOff();
        case kModelLV800: return lv800::LV800_VQ_LEDOff();
        case kModelLV800N: return lv800n::LV800N_VQ_LEDOff();
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_SetMotorSpeed(uint32_t speed) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_modelCode == kModelRK220G) return rk220g::RK220G_VQ_SetMotorSpeed(static_cast<int>(speed));
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_SetMotorDir(uint32_t direction) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_SetMotorDir(direction);
        case kModelRK220: return rk220::RK220_VQ_SetMotorDir(direction);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_SetMotorDir(direction);
        case kModelRK220K: return rk220k::RK220K_VQ_SetMotorDir(direction);
        case kModelRK220G: return rk220g::RK220G_VQ_SetMotorDir(direction);
        case kModelPTW5: return ptw5::PTW5_VQ_SetMotorDir(direction);
        case kModelA6: return a6::A6_VQ_SetMotorDir(direction);
        case kModelLV800: return lv800::LV800_VQ_SetMotorDir(direction);
        case kModelLV800N: return lv800n::LV800N_VQ_SetMotorDir(static_cast<uint8_t>(direction));
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

TOLMARIX_API int VQ_GetMotorDir(uint32_t* direction) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (direction == nullptr) return TOLMARIX_OUT_OF_RANGE;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_GetMotorDir(direction);
        case kModelRK220: return rk220::RK220_VQ_GetMotorDir(direction);
        case kModelRK370XE: return rk370xe::RK370XE_VQ_GetMotorDir(direction);
        case kModelRK220K: return rk220k::RK220K_VQ_GetMotorDir(direction);
        case kModelRK220G: return rk220g::RK220G_VQ_GetMotorDir(direction);
        case kModelPTW5: return ptw5::PTW5_VQ_GetMotorDir(direction);
        case kModelA6: return a6::A6_VQ_GetMotorDir(direction);
        case kModelLV800: return lv800::LV800_VQ_GetMotorDir(direction);
        case kModelLV800N: return lv800n::LV800N_VQ_GetMotorDir(direction);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

// No open test: the speed applies to the model of the last open.
TOLMARIX_API int VQ_SetPaperOutSpeed(uint32_t speed) {
    if (g_modelCode == kModelRK350) return rk350::RK350_VQ_SetPaperOutSpeed(speed);
    return TOLMARIX_NOT_SUPPORTED;
}

TOLMARIX_API int VQ_SetScanEjectSpeedandDir(uint32_t speed, uint32_t a, uint32_t b) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_modelCode) {
        case kModelRK350: return rk350::RK350_VQ_SetScanEjectSpeedandDir(speed, a, b);
        case kModelRK220K: return rk220k::RK220K_VQ_SetScanEjectSpeedandDir(speed, a, b);
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

// By model code: the LED byte of the model's parameter block.
TOLMARIX_API int VQ_GetLedBright(uint8_t* level) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (level == nullptr) return TOLMARIX_OUT_OF_RANGE;
    int result = 0;
    uint8_t led = 0;
    switch (g_modelCode) {
        case kModelRK350:
        case kModelRK370XE: {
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
            if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
            AdcParamBlock block;
            result = Cmd2_ReadAdcParamBlock(block);
            led = block.Led_bright;
            break;
        }
        default: return TOLMARIX_NOT_SUPPORTED;  // the colour model keeps its LED per channel
    }
    if (result == 1) *level = led;
    return FromCommand(result);
}

TOLMARIX_API int VQ_LEDStatus(uint8_t state) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_interfaceKind) {
        case kKindCommandSet1: return FromCommand(Cmd1_SetLed(state));
        case kKindCommandSet2: return FromCommand(Cmd2_SetLed(state));
        default: return TOLMARIX_DEVICE_ERROR;
    }
}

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

TOLMARIX_API int VQ_MotorStop(void) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_MotorStop(); break;
        case kKindCommandSet2: result = Cmd2_MotorStop(); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    g_motorRunning = 0;  // also when the request failed
    return FromCommand(result);
}

TOLMARIX_API int VQ_SetUseOption(uint32_t option0, uint32_t option1) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    switch (g_interfaceKind) {
        case kKindCommandSet1: return FromCommand(Cmd1_WriteUseOption(option0, option1));
        case kKindCommandSet2: return FromCommand(Cmd2_WriteUseOption(option0, option1));
        default: return TOLMARIX_NOT_SUPPORTED;
    }
}

}  // extern "C"
