/*
 * Wraps the single requests a print is made of and turns their results into status codes. Several
 * steps come in two forms: one tests ScanPreconditions first, the other sends at once and leaves
 * that test to its caller. The density is also kept in the connection state, from where
 * PrintStoredImage takes it for the next print.
 */
#include "drivers/rk220/rk220_print_steps.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220/rk220_scan_support.h"

namespace tolmarix::rk220 {

int RK220_SetDensity(uint32_t density) {
    if (const int status = ScanPreconditions(); status != TOLMARIX_OK) return status;
    if (density > kMaxDensity) return TOLMARIX_DEVICE_ERROR;
    if (!Cmd1_WriteDensity(static_cast<uint8_t>(density))) return TOLMARIX_DEVICE_ERROR;
    // Updated only after the device took the value, so a refused or failed write leaves the
    // earlier density in use for later prints.
    g_density = static_cast<uint8_t>(density);
    return TOLMARIX_OK;
}

int RK220_GetDensity(uint8_t* density) {
    if (density == nullptr) return TOLMARIX_OUT_OF_RANGE;
    if (const int status = ScanPreconditions(); status != TOLMARIX_OK) return status;
    // Read into a local, so a failed request changes neither the connection state nor the caller's
    // byte.
    uint8_t byte = 0;
    if (!Cmd1_ReadDensity(byte)) return TOLMARIX_DEVICE_ERROR;
    g_density = byte;
    *density = byte;
    return TOLMARIX_OK;
}

int RK220_SendPrintLength(int32_t lines) {
    return FromCommand(Cmd1_WritePrintImageInfoRaw(kPrintLineBytes, static_cast<uint32_t>(lines)));
}

int RK220_SetPrintLength(int32_t lines) {
    if (const int status = ScanPreconditions(); status != TOLMARIX_OK) return status;
    return RK220_SendPrintLength(lines);
}

int RK220_SetPrintReadAreaRaw(int32_t lines) {
    // A negative count would become a huge unsigned one in the product below. With lines of 24
    // bytes, 260 lines load 6240 bytes.
    if (lines < 0) return TOLMARIX_OUT_OF_RANGE;
    return FromCommand(LoadFlash(kCommandSet1Buffers, kRomPrintImageAddress, kBufferRomPrintImage,
                                 static_cast<uint32_t>(lines) * kPrintLineBytes));
}

int RK220_SetPrintReadArea(int32_t lines) {
    if (const int status = ScanPreconditions(); status != TOLMARIX_OK) return status;
    return RK220_SetPrintReadAreaRaw(lines);
}

int32_t RK220_PrintLengthToSteps(int32_t length) {
    struct Range {
        int32_t up_to;
        double factor;
    };
    static constexpr Range kFactors[] = {{400, 0.69},   {700, 0.7},    {800, 0.7038},
                                         {900, 0.7048}, {1000, 0.7058}, {1300, 0.7068},
                                         {1600, 0.7058}, {2400, 0.7048}};
    // The first range whose upper end holds the length decides, so the table must stay in
    // ascending order. The product is cut, not rounded: 260 × 0.69 = 179.4 gives 179, and 1000 ×
    // 0.7058 = 705.8 gives 705. A length above 2400 matches no range and gives 0.
    for (const Range& r : kFactors) {
        if (length <= r.up_to) return static_cast<int32_t>(length * r.factor);
    }
    return 0;
}

int RK220_MoveHeadAfterDelay() {
    // The wait precedes the request, and only the request's answer is returned.
    RK220_KM_HDelay(kHeadMoveDelay);
    return FromCommand(Cmd1_TphMove());
}

int RK220_TPHUp() { return FromCommand(Cmd1_TphUp()); }
int RK220_TPHDown() { return FromCommand(Cmd1_TphDown()); }
int RK220_TPHMoveRequest() { return FromCommand(Cmd1_TphMove()); }

int RK220_SetTPHMoveSpeedSame(int32_t speed) {
    const auto value = static_cast<uint32_t>(speed);
    return FromCommand(Cmd1_WriteTphMoveSpeed(value, value));
}

int RK220_ReadPrintImageInfo4(uint32_t* lines) {
    if (lines == nullptr) return TOLMARIX_OUT_OF_RANGE;
    // The request delivers two values; this one is needed for the call and then dropped.
    uint32_t bytes_per_line = 0;
    return FromCommand(Cmd1_ReadPrintImageInfo4(bytes_per_line, *lines));
}

int RK220_ReadPrintImageInfo4Checked(uint32_t* lines) {
    if (const int status = ScanPreconditions(); status != TOLMARIX_OK) return status;
    return RK220_ReadPrintImageInfo4(lines);
}

int RK220_ReadTphMoveSpeedAlt(uint32_t* speed, uint32_t* speed2) {
    if (speed == nullptr || speed2 == nullptr) return TOLMARIX_OUT_OF_RANGE;
    return FromCommand(Cmd1_ReadTphMoveSpeed(*speed, *speed2));
}

int RK220_ReadTphMoveSpeed(uint32_t* speed) {
    uint32_t speed2 = 0;
    return RK220_ReadTphMoveSpeedAlt(speed, &speed2);
}

}  // namespace tolmarix::rk220
