// Firmware and device-memory exports: the update, the version reads and the serial number.
#include "api/identification.h"
#include "api/operations_lookup.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/command_set2.h"

using namespace tolmarix;

extern "C" {

// Only the link is tested here; the path goes to the model's operation as received.
TOLMARIX_API int VQ_FirmwareUpdate(const char* path) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    return Route<&ModelOperations::firmwareUpdate>(path);
}

TOLMARIX_API int VQ_GetSerial(uint8_t* buffer) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    // The call carries no buffer size, so this test covers null only, and the size has to be
    // agreed with the model's operation.
    if (buffer == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::getSerial>(buffer);
}

TOLMARIX_API int VQ_SetSerial(uint8_t* buffer) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (buffer == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return Route<&ModelOperations::setSerial>(buffer);
}

TOLMARIX_API int VQ_GetFirmwareVersion(uint16_t* version) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (version == nullptr) return TOLMARIX_OUT_OF_RANGE;
    // The read goes into a local, so a failed request leaves the caller's value as it was.
    uint16_t word = 0;
    const int result = ReadFirmwareVersion(g_interfaceKind, word);
    // ReadFirmwareVersion can answer with a status code as well as with 1 or 0. Not supported (7)
    // must leave here, since FromCommand would turn anything but 1 into a device error.
    if (result == TOLMARIX_NOT_SUPPORTED) return result;
    if (result == 1) *version = word;  // the major byte kept since the open stays as it is
    return FromCommand(result);
}

TOLMARIX_API int VQ_GetFirmwareMajorVersion(uint8_t* major) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (major == nullptr) return TOLMARIX_OUT_OF_RANGE;
    uint8_t byte = 0;
    int result = 0;
    // The request is chosen by interface kind, not by model, so all models of one command set
    // share it. A link left open after a failed identification has no kind and ends in the
    // default.
    switch (g_interfaceKind) {
        case kKindCommandSet1: result = Cmd1_ReadFirmwareMajor(byte); break;
        case kKindCommandSet2: result = Cmd2_ReadFirmwareMajor(byte); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    if (result == 1) *major = byte;
    return FromCommand(result);
}

// On kind 1 the answer depends on the major byte kept at the open, the high byte of the version
// word: 0xE105 gives 0xE1 and the request is sent, 0x5312 gives 0x53 and the call is refused with
// nothing sent. Kind 2 has no such limit.
TOLMARIX_API int VQ_GetFirmwareMinorVersion(uint8_t* minor) {
    if (!LinkIsOpen()) return TOLMARIX_DEVICE_ERROR;
    if (minor == nullptr) return TOLMARIX_OUT_OF_RANGE;
    uint8_t byte = 0;
    int result = 0;
    switch (g_interfaceKind) {
        case kKindCommandSet1:
            // Old kind-1 firmware has no minor byte.
            if (g_firmwareMajor < 0xE0) return TOLMARIX_NOT_SUPPORTED;
            result = Cmd1_ReadFirmwareMinor(byte);
            break;
        case kKindCommandSet2: result = Cmd2_ReadFirmwareMinor(byte); break;
        default: return TOLMARIX_NOT_SUPPORTED;
    }
    if (result == 1) *minor = byte;
    return FromCommand(result);
}

}  // extern "C"
