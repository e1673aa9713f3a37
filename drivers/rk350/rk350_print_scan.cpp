/*
 * Prints a stored image and scans the sheet in the same pass. PrintAndScan shortens the length,
 * prepares the head, checks the sheet, loads the image and sets the speeds and LED, then hands
 * over to RK350_ScanWhilePrinting and raises the head. That function starts the combined pass at
 * 300 dpi, puts the former resolution back and reads the image into the caller's record. Both work
 * on the settings in Rk350State and on the connection's motor and hold flags.
 */
#include "drivers/rk350/rk350_print_scan.h"

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "drivers/rk350/rk350_adc.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_image_reader.h"
#include "drivers/rk350/rk350_print.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_scan.h"
#include "drivers/rk350/rk350_settings.h"

namespace tolmarix::rk350 {
namespace {

constexpr uint32_t kPrintScanPauseMs = 200;
constexpr uint32_t kPrintScanDpi = 300;
constexpr uint8_t kPreparedForScan = 1;

// From the longest lengths down: the divisor of the first step the length reaches.
struct LengthStep {
    int32_t from;
    double divisor;
};
// Must stay sorted from the longest length down, because the first step reached wins; with 200 in
// front, every longer length would get 1.5.
constexpr LengthStep kLengthSteps[] = {{1900, 2.6}, {1500, 2.5}, {1100, 2.4}, {900, 2.3},
                                       {700, 2.2},  {500, 2.1},  {300, 2.0},  {200, 1.5}};

}  // namespace

// A length of 1000 reaches the 900 step: 1000 - 1000 / 2.3 is about 565.2, which PrintAndScan cuts
// to 565. Lengths below 200, negative ones included, give 0.
double CorrectedPrintLength(int32_t length) {
    for (const LengthStep& step : kLengthSteps)
        if (length >= step.from) return length - length / step.divisor;
    return 0.0;
}

int RK350_ScanWhilePrinting(ScanImage* record, uint8_t field, uint8_t hv, uint32_t image,
                            uint32_t length, uint32_t value, const Variant& v, Rk350State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    // The image is read at the resolution put back before the read: its storage is had now, at
    // that resolution, so that a scan the host cannot take is never started.
    const int32_t lines = s.line_number;
    MarkerRead read;
    // The line count takes the place of the record's height for the capacity, and is written into
    // the record before the read, so the two agree.
    if (!PrepareMarkerRead(read, record->width, lines, lines, s.pixel_code, v, s))
        return TOLMARIX_DEVICE_ERROR;

    uint32_t kept_dpi = 0;
    RK350_GetImageDPI(&kept_dpi);
    SetImageDpi(kPrintScanDpi, v, s);
    AdcConfig config = s.adc_config;  // what goes back when the device's cannot be read
    GetAdcConfig(config, s);
    SetAdcConfig(config, s);

    // The image is reduced to 0 or 1 here, ROM or RAM, the same choice LoadPrintImage makes.
    const bool started = Cmd1_StartTphScan(g_useHold, 0, field, hv, image != 0 ? 1 : 0, length,
                                           value) == 1;
    record->height = lines;
    // Done before the start is judged, so a refused start also leaves the former resolution in
    // place.
    SetImageDpi(kept_dpi, v, s);
    if (!started) return TOLMARIX_DEVICE_ERROR;
    read.threshold = s.adc_config.threshold0;  // as the kept resolution left it
    const int delivered = ReadPreparedImage(read, *record);
    // Changing the resolution can change the ADC settings, so the configuration taken at 300 dpi
    // is written again, whether or not the image arrived. It has to wait until the read is over,
    // as the threshold above belongs to the kept resolution.
    SetAdcConfig(config, s);
    return delivered == 1 ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int PrintAndScan(ScanImage* record, uint32_t image, uint32_t length, uint32_t value,
                 const Variant& v, Rk350State& s) {
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    // The signed cast makes a length above 0x7FFFFFFF negative, which reaches no step and gives 0.
    const auto corrected =
        static_cast<uint32_t>(CorrectedPrintLength(static_cast<int32_t>(length)));

    PlatformSleepMs(kPrintScanPauseMs);
    v.prepare_head_for_scan(kPreparedForScan);
    PlatformSleepMs(kPrintScanPauseMs);
    if (const int sheet = CheckSheet(); sheet != TOLMARIX_OK) {
        if (sheet == TOLMARIX_NO_SHEET) LogNoPaper(s);
        return sheet;
    }
    if (LoadPrintImage(image, s) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    if (RK350_SendTPHMoveSpeed(static_cast<uint32_t>(s.head_move_speed[0]),
                               static_cast<uint32_t>(s.head_move_speed[1])) != TOLMARIX_OK)
        return TOLMARIX_DEVICE_ERROR;
    if (const int sheet = CheckSheet(); sheet != TOLMARIX_OK) return sheet;
    RK350_SetLedBright(s.led_bright, s);
    // A variant without a speed code skips the request. The LED request above is not tested, while
    // a failed motor speed ends the operation.
    if (v.has_speed_code && RK350_SetMotorSpeed(s.motor_speed_code, s) != TOLMARIX_OK)
        return TOLMARIX_DEVICE_ERROR;

    int scanned = TOLMARIX_OK;
    if (g_useHold == 1) {
        scanned = RK350_ScanWhilePrinting(record, 0, s.hv_flag == 1 ? 1 : 0, image, corrected,
                                          value, v, s);
        // Both are cleared after the scan whatever its result, so the next one starts without
        // them; hv_flag has already been passed on by then.
        s.select_index = 0;
        s.hv_flag = 0;
    } else {
        // Nothing reads `hold`; what counts is its lifetime, which covers the whole scan and ends
        // with this block.
        const KeptUseHold hold;
        scanned = RK350_ScanWhilePrinting(record, 0, 0, image, corrected, value, v, s);
    }
    // A scan failure wins over a failed head-up, which shows only after a good scan.
    return RaiseHeadAfter(scanned);
}

// The RK350's entry.
int RK350_VQ_TphScanBuf(ScanImage* image, uint32_t printImage, uint32_t length, uint32_t value) {
    return PrintAndScan(image, printImage, length, value, kRk350Variant, g_rk350);
}

}  // namespace tolmarix::rk350
