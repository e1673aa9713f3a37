/*
 * Decides whether a scan may start and how fast its motor turns. The speed comes from small tables
 * with one column per resolution; version word, firmware version and kind of scan select the
 * table. SetScanMotorSpeed sends the result for the current g_imageDpi, so the resolution must be
 * set beforehand.
 */
#include "drivers/rk220/rk220_scan_support.h"

#include "core/connection_state.h"
#include "drivers/rk220/rk220_scan_parameters.h"

namespace tolmarix::rk220 {
namespace {

struct Speeds {
    uint16_t at200, at158, at100;
};

constexpr Speeds kStepRates{3400, 2700, 1700};
constexpr Speeds kCodes{4, 6, 8};
constexpr Speeds kSelectBufferCodes{5, 6, 8};
constexpr Speeds kSelectBufferCodesE311{8, 8, 8};

// Any resolution other than 158 or 100 uses the 200 column.
uint16_t At(const Speeds& speeds, int dpi) {
    return dpi == 158 ? speeds.at158 : dpi == 100 ? speeds.at100 : speeds.at200;
}

}  // namespace

int ScanPreconditions() {
    if (!g_scannerOn) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    return TOLMARIX_OK;
}

// For example, version word 0xE311 (bit 0 set) with firmware 226 at 200 DPI gives 8 for
// ScanSelectBuf and 4 for ReadScan; with bit 0 clear both give 3400.
uint16_t ScanMotorSpeed(const Rk220State& s, ScanOperation op, int dpi) {
    const bool b0 = (s.version_word & 1) != 0;
    if (op == ScanOperation::ReadScan) return At(b0 ? kCodes : kStepRates, dpi);
    if (!b0 || (s.fw_version != 226 && s.fw_version != 227)) return At(kStepRates, dpi);
    if (op != ScanOperation::ScanSelectBuf) return At(kCodes, dpi);
    return At(s.version_word == 0xE311 ? kSelectBufferCodesE311 : kSelectBufferCodes, dpi);
}

void SetScanMotorSpeed(Rk220State& s, ScanOperation op) {
    RK220_SetMotorSpeed(ScanMotorSpeed(s, op, g_imageDpi), s);
}

}  // namespace tolmarix::rk220
