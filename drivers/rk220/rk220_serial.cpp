/*
 * Moves the serial number between the device and a caller's buffer, resets the device and keeps
 * the use-hold flag. The flag lives in the connection state, so setting or reading it sends
 * nothing.
 */
#include "drivers/rk220/rk220_serial.h"

#include <span>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_entries.h"

namespace tolmarix::rk220 {

int ReadSerialNumber(uint8_t* buffer) {
    // The span's length is fixed here and not checked, so the buffer must really have
    // kSerialNumberBytes bytes.
    return FromCommand(Cmd1_ReadSerial(std::span<uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes)));
}

int WriteSerialNumber(const uint8_t* buffer) {
    const std::span<const uint8_t, kSerialNumberBytes> serial(buffer, kSerialNumberBytes);
    // With 24 bytes this makes six chunks, 0 to 5, sent in ascending order.
    for (uint32_t chunk = 0; chunk < kSerialNumberBytes / 4; ++chunk)
        if (Cmd1_WriteSerialChunk(serial, chunk) != 1) return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int RK220_VQ_GetSerial(uint8_t* buffer) { return ReadSerialNumber(buffer); }
int RK220_VQ_SetSerial(uint8_t* buffer) { return WriteSerialNumber(buffer); }

int RK220_Reset() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_Reset());
}

int RK220_SetUseHold(uint32_t flag) {
    g_useHold = flag != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int RK220_GetUseHold(uint32_t* flag) {
    *flag = g_useHold != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220
