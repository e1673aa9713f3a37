// The RK350's entries for the status report, the sheet and the serial number.
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_status.h"

namespace tolmarix::rk350 {

namespace {
constexpr uint8_t kEject = 0;
constexpr uint8_t kReject = 1;
}  // namespace

int RK350_VQ_GetStatus(uint32_t* word) { return GetStatus(word, kRk350Variant, g_rk350); }

int RK350_VQ_Eject(uint32_t arg) { return EjectSheet(kEject, arg, kRk350Variant, g_rk350); }
int RK350_VQ_Reject(uint32_t arg) { return EjectSheet(kReject, arg, kRk350Variant, g_rk350); }
int RK350_VQ_EjectLength(uint32_t length) { return EjectLength(kEject, length, g_rk350); }
int RK350_VQ_RejectLength(uint32_t length) { return EjectLength(kReject, length, g_rk350); }

int RK350_VQ_SetScanEjectSpeedandDir(uint32_t a, uint32_t b, uint32_t c) {
    return SetScanEjectSpeedAndDir(a, b, c, g_rk350);
}

// Reached without the open test: after a close the link refuses the requests.
int RK350_VQ_SetPaperOutSpeed(uint32_t p) { return SetPaperOutSpeed(p, g_rk350); }

int RK350_VQ_GetSerial(uint8_t* buffer) {
    return RK350_GetSerial(std::span<uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes));
}

int RK350_VQ_SetSerial(uint8_t* buffer) {
    return RK350_SetSerial(
        std::span<const uint8_t, kSerialNumberBytes>(buffer, kSerialNumberBytes));
}

}  // namespace tolmarix::rk350
