/*
 * Runs the scans: each tests the connection state, prepares the read, sends a motor speed, starts
 * the device and then reads the stream into a record or a raw file. Scan and ScanBuf add the LED
 * brightness, the speed code and the use-hold handling before they hand over to RK350_ScanToBmp
 * and RK350_ScanToBuffer, while the side-select scans do the whole sequence themselves. The reader
 * is prepared before the start, so that a lack of storage cannot leave a started scan unread. The
 * use-hold flag and the resolution are globals shared with the rest of the driver.
 */
#include "drivers/rk350/rk350_scan.h"

#include <cstdio>

#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_firmware_groups.h"
#include "drivers/rk350/rk350_image_reader.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_settings.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk350 {
namespace {

constexpr uint32_t kFileScanRDelay = 76;
constexpr uint8_t kSelectBit = 1;
constexpr uint16_t kFirstServedWord = 0xF000;

// The answers to the speed requests are dropped here, so a scan goes on at whatever speed the
// device has. A driver with a speed code also keeps the new code in the state, where the next
// SendSpeedCode finds it; without one the resolution alone decides.
void SendScanMotorSpeed(ScanKind kind, const Variant& v, Rk350State& s) {
    if (!v.has_speed_code) {
        RK350_SetMotorSpeed(ResolutionScanSpeed(g_imageDpi), s);
        return;
    }
    s.motor_speed_code = ScanMotorSpeedCode(kind, s, g_imageDpi);
    RK350_SetMotorSpeed(s.motor_speed_code, s);
}

// The entry scans' own send of the motor speed code, before anything else of the scan; none
// for a driver without a code.
int SendSpeedCode(const Variant& v, Rk350State& s) {
    return v.has_speed_code ? RK350_SetMotorSpeed(s.motor_speed_code, s) : TOLMARIX_OK;
}

// The use-hold flag is read at the moment of the start, so a caller that wants it as 0 or 1 must
// have a KeptUseHold alive by then.
bool StartScan(uint8_t side, uint16_t index, uint8_t bit2) {
    return Cmd1_StartScan(g_useHold, side, index, bit2) == 1;
}

// The side a side-select option scans: 0 for option 0, 1 for option 3; none for the others.
int SelectSide(int option) { return option == 0 ? 0 : option == 3 ? 1 : -1; }

}  // namespace

// The old value is saved before the flag is normalised, and value() returns the old one. A flag of
// 5 is 1 during the scan and 5 again afterwards.
KeptUseHold::KeptUseHold() : hold_(g_useHold) { RK350_SetUseHold(hold_); }
KeptUseHold::~KeptUseHold() { g_useHold = hold_; }

uint32_t ResolutionScanSpeed(int dpi) { return dpi == 100 || dpi == 200 ? 8 : 6; }

// At 200 DPI with version word 0xF113 a file scan gets 6 and a select scan 8; with 0xF112 both get
// 8. At 300 DPI the answer is 6 in either case.
uint32_t ScanMotorSpeedCode(ScanKind kind, const Rk350State& s, int dpi) {
    if (kind != ScanKind::Select && s.version_word >= kFirstSteadySpeedWord) return 6;
    return ResolutionScanSpeed(dpi);
}

int RK350_ScanToBmp(const char* path, uint16_t index, uint8_t bit2, const Variant& v,
                    Rk350State& s) {
    if (const int refused = rk220::ScanPreconditions()) return refused;
    const int32_t lines = s.line_number;
    // One byte for each pixel of the scan width, times the line number; the factors are widened
    // first so that the product is not formed in 32-bit int.
    const size_t bytes = static_cast<size_t>(s.scan_width) * static_cast<size_t>(lines);
    auto data = shared::AllocateWorkingStorage(bytes);
    MarkerRead read;
    if (!data || !PrepareMarkerRead(read, s.scan_width, lines, lines, s.pixel_code, v, s))
        return TOLMARIX_DEVICE_ERROR;
    SendScanMotorSpeed(ScanKind::File, v, s);
    if (!StartScan(0, index, bit2)) return TOLMARIX_DEVICE_ERROR;
    ScanImage image{s.scan_width, lines, 0, data.get()};
    if (ReadPreparedImage(read, image) != 1) return TOLMARIX_DEVICE_ERROR;
    return RK350_SaveImageBmp(path, &image);
}

int RK350_ScanToBuffer(ScanImage* record, uint16_t index, uint8_t bit2, const Variant& v,
                       Rk350State& s) {
    if (const int refused = rk220::ScanPreconditions()) return refused;
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    const int32_t lines = s.line_number;
    MarkerRead read;
    // The row width comes from the caller's record and not from the kept scan width, and the
    // record's data must have room for the kept line number of rows.
    if (!PrepareMarkerRead(read, record->width, lines, lines, s.pixel_code, v, s))
        return TOLMARIX_DEVICE_ERROR;
    SendScanMotorSpeed(ScanKind::Buffer, v, s);
    const bool started = StartScan(0, index, bit2);
    record->height = lines;
    if (!started) return TOLMARIX_DEVICE_ERROR;
    return ReadPreparedImage(read, *record) == 1 ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

// With the scanner off the LED, the delay and the motor speed still reach the device: the
// scanner-on flag is first looked at by the scan itself.
int Scan(const char* path, const Variant& v, Rk350State& s) {
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    // The answer is not looked at: a failed brightness request does not stop the scan.
    RK350_SetLedBright(s.led_bright, s);
    const KeptUseHold hold;
    // This tests the flag as the caller left it. The delay goes out only with use-hold 0, and here
    // a failure does end the scan, with the flag put back by the destructor.
    if (hold.value() == 0) {
        if (const int r = RK350_Command190(kFileScanRDelay); r != TOLMARIX_OK) return r;
    }
    if (const int r = SendSpeedCode(v, s); r != TOLMARIX_OK) return r;
    return RK350_ScanToBmp(path, 0, 0, v, s);
}

int ScanBuf(ScanImage* record, const Variant& v, Rk350State& s) {
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    // Tested here as well as in RK350_ScanToBuffer so that the refusal can be logged under the
    // variant's name and no LED or speed request goes out.
    if (g_scannerOn == 0) {
        LogRefusal(s, v.scan_buf_name);
        return TOLMARIX_SCANNER_OFF;
    }
    if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
    RK350_SetLedBright(s.led_bright, s);
    if (const int r = SendSpeedCode(v, s); r != TOLMARIX_OK) return r;
    // With the flag at exactly 1 the HV flag goes out as bit 2 and serves one scan: it and the
    // select index are cleared even when the scan fails. Any other flag value takes the path
    // below, which sends bit 2 as 0 and leaves both untouched.
    if (g_useHold == 1) {
        const int r = RK350_ScanToBuffer(record, 0, s.hv_flag == 1 ? 1 : 0, v, s);
        s.select_index = 0;
        s.hv_flag = 0;
        return r;
    }
    const KeptUseHold hold;
    return RK350_ScanToBuffer(record, 0, 0, v, s);
}

int ScanSelect(const char* path, int option, const Variant& v, Rk350State& s) {
    if (const int refused = rk220::ScanPreconditions()) return refused;
    // Option 0 gives side 0 and option 3 side 1. Any other option, such as 1, prepares no read,
    // sends the motor speed and answers 0 without opening a scan.
    const int side = SelectSide(option);
    RawFileRead raw;
    if (side >= 0 && !PrepareRawFileRead(raw, s.scan_width, s.line_number, s.pixel_code, v, s))
        return TOLMARIX_DEVICE_ERROR;
    SendScanMotorSpeed(ScanKind::Select, v, s);
    if (side < 0) return TOLMARIX_OK;  // no scan for the other options
    if (!StartScan(static_cast<uint8_t>(side), s.select_index, kSelectBit))
        return TOLMARIX_DEVICE_ERROR;
    return ReadRawFile(raw, path);
}

int ScanSelectBuf(ScanImage* record, int option, const Variant& v, Rk350State& s) {
    if (const int refused = rk220::ScanPreconditions()) return refused;
    const int side = SelectSide(option);
    MarkerRead read;
    if (side >= 0) {
        // The record is looked at only when a side will be scanned, so the other options accept a
        // null record.
        if (!HasData(record)) return TOLMARIX_NO_IMAGE_DATA;
        if (!PrepareMarkerRead(read, record->width, s.line_number, s.line_number, s.pixel_code,
                               v, s))
            return TOLMARIX_DEVICE_ERROR;
    }
    SendScanMotorSpeed(ScanKind::Select, v, s);
    if (side < 0) return TOLMARIX_OK;  // no scan for the other options
    if (!StartScan(static_cast<uint8_t>(side), s.select_index, kSelectBit))
        return TOLMARIX_DEVICE_ERROR;
    // Set only after a successful start, unlike in RK350_ScanToBuffer; a failed start leaves the
    // caller's height alone.
    record->height = s.line_number;
    return ReadPreparedImage(read, *record) == 1 ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK350_SaveImageBmp(const char* path, const ScanImage* record) {
    return SaveScannedBmp(path, record, 1);
}

int RK350_SetUseHold(uint32_t value) {
    g_useHold = value != 0 ? 1 : 0;
    return TOLMARIX_OK;
}

int RK350_SetHVTime(uint32_t first, uint32_t second, Rk350State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (s.version_word < kFirstServedWord) return TOLMARIX_NOT_SUPPORTED;
    std::printf("HVTime[%d][%d]\n", static_cast<int>(first), static_cast<int>(second));
    if (Cmd1_WriteHvTime(first, second) != 1) return TOLMARIX_DEVICE_ERROR;
    // The flag waits in the state for the next buffer scan made with use-hold 1, which sends it as
    // bit 2 and clears it.
    s.hv_flag = 1;
    return TOLMARIX_OK;
}

int RK350_HVTime(uint32_t first, uint32_t second, Rk350State& s) {
    return RK350_SetHVTime(first, second, s);
}

// The RK350's entries.
int RK350_VQ_Scan(const char* path) { return Scan(path, kRk350Variant, g_rk350); }
int RK350_VQ_ScanBuf(ScanImage* image) { return ScanBuf(image, kRk350Variant, g_rk350); }

// The served firmware sends one side: the second path and record are not used.
int RK350_VQ_ScanSelect(const char* path1, const char* /*path2*/, int option) {
    return ScanSelect(path1, option, kRk350Variant, g_rk350);
}
int RK350_VQ_ScanSelectBuf(ScanImage* image1, ScanImage* /*image2*/, int option) {
    return ScanSelectBuf(image1, option, kRk350Variant, g_rk350);
}

int RK350_VQ_CropOption(uint32_t value) {
    // Only kept in the state; no request is sent and any value is accepted.
    g_rk350.crop_option = value;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk350
