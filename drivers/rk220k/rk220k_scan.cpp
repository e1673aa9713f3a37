// The RK220K's scans into the caller's records: the buffer scan and the two select scans.
#include "drivers/rk220k/rk220k_scan.h"

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "drivers/rk220k/colour_readers.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_settings.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/rk220k_status.h"

namespace tolmarix::rk220k {
namespace {

constexpr uint8_t kFrontSide = 0;
constexpr uint8_t kBackSide = 1;
constexpr uint8_t kSelectScan = 1;  // s of the select scans' start

bool HasData(const ScanImage* image) { return image != nullptr && image->data != nullptr; }

void ReportNoLines(ScanImage* image) {
    if (image != nullptr) image->height = 0;
}

// The start request with the use-hold flag as the device takes it, one bit.
bool StartScan(uint8_t side, uint16_t index, uint8_t s) {
    return Cmd1_StartScan(g_useHold != 0 ? 1 : 0, side, index, s) == 1;
}

constexpr SelectScanKind kPlanes = {RK220K_ReadSelectScanData, 0, kLastScanColour};
constexpr SelectScanKind kThreeColour = {RK220K_ReadThreeColorScanData, 1, 3};

}  // namespace

// The raw rows of one side, whatever the colour mode; the record must hold 3 × (line number +
// 246) rows of its width. A colour mode that no reader serves answers 8, and a record without
// data 11, with nothing sent.
int RK220K_VQ_ScanBuf(ScanImage* image) {
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    if (g_rk220k.scan_color > kLastScanColour) return TOLMARIX_OUT_OF_RANGE;
    if (image == nullptr || image->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    RK220K_VQ_SetImageDPI(static_cast<uint32_t>(g_imageDpi));
    return RK220K_StartAndReadScan(image, 0, 0);
}

int RK220K_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode) {
    return ScanSelect(front, back, mode, kPlanes);
}

int RK220K_VQ_ScanSelectBuf16(ScanImage* first, ScanImage* second, uint32_t mode) {
    return ScanSelect(first, second, mode, kThreeColour);
}

int RK220K_StartAndReadScan(ScanImage* image, uint32_t index, uint32_t s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (!HasData(image)) return TOLMARIX_NO_IMAGE_DATA;
    Rk220kState& st = g_rk220k;
    RK220K_SetScanMotorSpeed(BufferScanSpeedCode(g_imageDpi));
    const bool started =
        StartScan(kFrontSide, static_cast<uint16_t>(index), static_cast<uint8_t>(s));
    image->height = st.device_lines;
    if (started &&
        RK220K_ReadScanData(image, st.scan_width, st.device_lines, st.pixel_format, 0) == 1)
        return TOLMARIX_OK;
    ReportNoLines(image);
    return TOLMARIX_DEVICE_ERROR;
}

int RK220K_CheckScanEnd() {
    constexpr uint32_t kFaultNow = 1u << 12 | 1u << 28;  // faults that end the poll at once
    constexpr uint32_t kFaultAtEnd = 1u << 29;
    uint32_t word = 0;
    if (RK220K_ReadScanEndStatus(&word) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    if ((word & kScanFaultBits) != 0) return TOLMARIX_PRINT_IMAGE;
    if ((word & kScanRunningBit) == 0) return TOLMARIX_OK;
    // A device that never finishes would hold the caller for ever.
    const uint32_t start = PlatformTickMs();
    for (;;) {
        if (RK220K_ReadScanEndStatus(&word) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
        if ((word & kFaultNow) != 0) return TOLMARIX_PRINT_IMAGE;
        if ((word & kScanRunningBit) == 0) break;
        if (PlatformTickMs() - start >= kScanEndTimeoutMs) return TOLMARIX_DEVICE_ERROR;
        PlatformSleepMs(kScanEndPollMs);
    }
    return (word & kFaultAtEnd) != 0 ? TOLMARIX_PRINT_IMAGE : TOLMARIX_OK;
}

int ScanSelect(ScanImage* front, ScanImage* back, uint32_t mode, const SelectScanKind& kind) {
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    const Rk220kState& st = g_rk220k;
    if (st.scan_color < kind.first_mode || st.scan_color > kind.last_mode)
        return TOLMARIX_OUT_OF_RANGE;
    const bool scans = mode == 0 || mode == 3;
    if (scans && !HasData(front)) return TOLMARIX_NO_IMAGE_DATA;
    RK220K_VQ_SetImageDPI(static_cast<uint32_t>(g_imageDpi));
    if (!scans) return TOLMARIX_OK;

    const uint8_t side = mode == 0 ? kFrontSide : kBackSide;
    if (StartScan(side, 0, kSelectScan) &&
        kind.reader(front, back, st.scan_width, st.device_lines, st.pixel_format, side,
                    RK220K_ColourImageSettings(), ReadChunkFromPipe) == 1)
        return side == kFrontSide ? RK220K_CheckScanEnd() : TOLMARIX_OK;
    ReportNoLines(front);
    ReportNoLines(back);
    return TOLMARIX_DEVICE_ERROR;
}

}  // namespace tolmarix::rk220k
