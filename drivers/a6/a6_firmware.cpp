/*
 * Passes the A6's firmware updates and flash access to the PTW5 family's code. The major byte kept
 * in the state picks the update line, and the family's flash results are turned into status codes.
 */
#include "drivers/a6/a6_firmware.h"

#include "drivers/a6/a6_entries.h"
#include "drivers/ptw5/ptw5_firmware.h"
#include "tolmarix.h"

namespace tolmarix::a6 {
namespace {

constexpr uint8_t kVersionedMajor = 0xD0;

}  // namespace

// The path goes on unchecked; a major byte of 0xD0 or 0xD6 passes true, 0xCF passes false.
int FirmwareUpdate(const char* path, const A6State& s) {
    return ptw5::UpdateFirmwareOfLine(path, s.firmware_major >= kVersionedMajor);
}

int A6_FirmwareUpdateFrm(const char* path) { return ptw5::PTW5_FirmwareUpdateFrm(path); }
int A6_FirmwareUpdateRbn(const char* path) { return ptw5::PTW5_FirmwareUpdateRbn(path); }

int A6_FirmwareUpdateKeepAreas(const char* path) {
    return ptw5::PTW5_FirmwareUpdateKeepAreas(path);
}

// The family answers 1 for success where callers here expect 0, so 1 becomes 0 and anything else
// 4.
int A6_KM_FlashWrite(const uint8_t* data, uint32_t address, uint32_t length) {
    return ptw5::PTW5_KM_FlashWrite(data, address, length) == 1 ? TOLMARIX_OK
                                                                : TOLMARIX_DEVICE_ERROR;
}

int A6_KM_FlashRead(uint8_t* data, uint32_t address, uint32_t length) {
    return ptw5::PTW5_KM_FlashRead(data, address, length) == 1 ? TOLMARIX_OK
                                                               : TOLMARIX_DEVICE_ERROR;
}

// The A6's entry.
int A6_VQ_FirmwareUpdate(const char* path) { return FirmwareUpdate(path); }

}  // namespace tolmarix::a6
