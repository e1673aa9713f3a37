/*
 * Wraps single device requests and turns their results into driver answers. Two of the operations
 * look at the firmware version byte first and refuse before sending anything.
 */
#include "drivers/rk220/rk220_single_requests.h"

#include "core/status_helpers.h"
#include "device/command_set1.h"

namespace tolmarix::rk220 {

namespace {
constexpr uint8_t kFirstFactorySettingByte = 0x89;
}  // namespace

int RK220_ReadFirmwareSubVersion(uint8_t* sub, const Rk220State& s, uint8_t from) {
    // With the default bound 0xE0, version byte 0xDF answers 7 and 0xE0 goes on to the request.
    if (s.fw_version < from) return TOLMARIX_NOT_SUPPORTED;
    return ReadByteInto(Cmd1_ReadFirmwareMinor, sub);
}

int RK220_ReadVersionByte(uint8_t* byte) { return ReadByteInto(Cmd1_ReadFirmwareMajor, byte); }

int RK220_ReadUsbSpeed(uint8_t* speed) { return ReadByteInto(Cmd1_ReadUsbSpeed, speed); }

int RK220_CheckDevice(Rk220State& s) {
    const int result = Cmd1_CheckDevice();
    // Cleared before the result is examined, so a failed check also drops a pending select scan.
    s.select_pending = 0;
    return FromCommand(result);
}

int RK220_KM_SetModel(uint32_t value) { return FromCommand(Cmd1_WriteModel(value)); }

int RK220_KM_DefaultSetting() { return FromCommand(Cmd1_LoadDefaultSetting()); }

int SendFactorySetting() {
    Cmd1_LoadFactorySetting();
    return FromCommand(Cmd1_SaveDefaultSetting());
}

int RK220_KM_FactorySetting(const Rk220State& s) {
    // Version byte 0x88 is refused, 0x89 is the first let through.
    if (s.fw_version < kFirstFactorySettingByte) return TOLMARIX_NOT_SUPPORTED;
    return SendFactorySetting();
}

}  // namespace tolmarix::rk220
