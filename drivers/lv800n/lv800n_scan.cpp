/*
 * Runs the scans, either into a caller's image record or into BMP files. The entries hand the one
 * global driver state to functions that test the scanner and motor, settle the hold flag and
 * choose modes; those lead to a pass or image function that gets storage, sends the start request
 * and reads the bands. Storage is had before the start request, so running out of memory leaves
 * the device without a scan begun. The hold flag, select byte and motor speed live in the shared
 * state and outlast a scan, so the order in which they are saved, changed and put back matters.
 */
#include "drivers/lv800n/lv800n_scan.h"

#include <optional>

#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_scan.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"
#include "drivers/lv800n/lv800n_band_reader.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "drivers/lv800n/lv800n_sheet.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::lv800n {
namespace {

using lv800::StartRequest;

// Modes 0 and 1 serve both files and records. Mode 2 makes two passes and is acted on only by the
// file scans; mode 3 is one pass over both sides and is acted on only by the record scans.
constexpr uint32_t kModeFront = 0;
constexpr uint32_t kModeReversePass = 1;
constexpr uint32_t kModeBothPasses = 2;
constexpr uint32_t kModeBothSides = 3;
constexpr uint8_t kUnheldSelect = 6;
constexpr uint8_t kHeldScanSelect = 1;   // left after a held scan to a file
constexpr uint8_t kBufferDelayCode = 2;
constexpr uint8_t kReverseStepIndex = 1;  // the sheet out by this much before a reverse pass
constexpr uint32_t kReversePause = 300;

// Built afresh from the state for each scan, so a changed pixel format or line number takes effect
// at the next one.
lv800::BandScan ScanOf(const Lv800nState& s, bool both_sides) {
    return BandScanOf(s.base.pixel_format, s.line_number, both_sides);
}

// Folds every result but Complete into false, which leaves each caller to pick its own failure
// code, 4 or 99.
bool ReadBands(ScanImage& record, const lv800::BandScan& scan, BandStorage& storage,
               const Lv800nState& s) {
    return LV800N_ReadScanBands(record, scan, s.calibration_mode != 0, storage,
                                ReadWholeTransfer) == lv800::BandReadResult::Complete;
}

// One pass into a BMP file of line-number lines.
struct Pass {
    StartRequest request;
    uint8_t hold;
    uint8_t select;
    // Answered only when the start request fails; a storage failure answers 99 whatever stands
    // here.
    int start_failure;
};
struct PassEnd {
    // Tells a pass that never began from one that failed while reading or writing its file.
    bool started = false;
    int status = TOLMARIX_OK;
};

PassEnd ScanPassToBmp(const char* path, const Pass& pass, Lv800nState& s) {
    const lv800::BandScan scan = ScanOf(s, false);
    // One byte per pixel: with 1000 lines of 864 pixels this is 864000 bytes. The cast comes
    // before the multiplication so that it is done in size_t.
    const size_t bytes = static_cast<size_t>(lv800::kLinePixels) * s.line_number;
    auto data = shared::AllocateWorkingStorage(bytes);
    std::optional<BandStorage> storage = AllocateBandStorage(scan);
    // This 99 differs from the 4 that a failed start gives in mode 2, and LV800N_KM_ScanSelect
    // tells the two apart by it.
    if (!data || !storage) return {false, kFailure};
    uint16_t length = 0;
    if (!lv800::StartScan(pass.request, false, pass.hold, s.base.select_param, pass.select,
                          length))
        return {false, pass.start_failure};
    // The record only borrows the buffer, which must live until the file is written. Its height
    // goes in as the line limit and is looked at again after the read.
    ScanImage record{static_cast<int32_t>(lv800::kLinePixels), static_cast<int32_t>(s.line_number),
                     static_cast<int32_t>(s.base.pixel_format), data.get()};
    // Needed beside the result, because Complete alone does not rule out a cut transfer. Lines
    // that came before a cut are still saved.
    bool cut = false;
    if (LV800N_ReadScanBands(record, scan, s.calibration_mode != 0, *storage, ReadWholeTransfer,
                             &cut) != lv800::BandReadResult::Complete)
        return {true, kFailure};
    // A transfer that failed before any line came is no picture of the sheet.
    if (record.height == 0 && cut) return {true, kFailure};
    return {true, SaveScannedBmp(path, &record, 1)};
}

// The reverse pass at the reverse speed, the speed put back after it.
PassEnd ReversePass(const char* path, uint32_t mode, Lv800nState& s) {
    // Taken first, since a successful speed write replaces the cached index.
    const uint32_t remembered = s.base.motor_speed;
    // Only a lone reverse pass moves the sheet first; in mode 2 the forward pass has just run.
    if (mode == kModeReversePass) lv800::LV800_EjectRaw(kReverseStepIndex, s.base);
    PlatformSleepMs(kReversePause);
    LV800N_VQ_SetMotorSpeed(s.reverse_speed, s);
    LV800N_ApplySpeedSettings(s.reverse_speed, s);
    // Must come before the Pass below, which copies the select byte.
    if (s.hold) s.base.select_byte = 0;
    const Pass pass{StartRequest::ReversePass, s.hold, s.base.select_byte,
                    mode == kModeBothPasses ? TOLMARIX_DEVICE_ERROR : kFailure};
    const PassEnd end = ScanPassToBmp(path, pass, s);
    // Puts back the speed index alone. The hold delay and LED brightness that belong to it are
    // sent again by LV800N_KM_ScanSelect.
    LV800N_VQ_SetMotorSpeed(remembered, s);
    return end;
}

// The LED at its cached brightness before a scan; its result is not looked at.
void LedBeforeScan(Lv800nState& s) { lv800::LV800_SetLedBrightness(s.base.led_bright, s.base); }

// An unheld scan into a record: the hold flag at `hold` for the scan, after RDelay at code 2
// and the hold delay (99 when either fails), then put back.
template <class Scan>
int UnheldBufferScan(uint8_t hold, Lv800nState& s, Scan scan) {
    const uint8_t remembered = s.hold;
    // The image functions take the hold flag from the state and not as an argument, so it has to
    // be changed here before the scan runs.
    s.hold = hold;
    if (lv800::LV800_SetEjectDelay(kBufferDelayCode, s.base) != TOLMARIX_OK) return kFailure;
    if (LV800N_SetUseHold(hold, s) != TOLMARIX_OK) return kFailure;
    const int status = scan();
    s.hold = remembered;
    return status;
}

// The scanner-on and motor tests of the scan entries.
int RefuseScan(const char* name, Lv800nState& s) {
    // The scanner test comes first, so a scanner that is off answers 6 even if the motor flag is
    // set.
    if (g_scannerOn == 0) return lv800::RefuseWhenOff(s.base, name);
    return g_motorRunning ? kFailure : TOLMARIX_OK;
}

}  // namespace

int LV800N_ScanIntoImage(ScanImage* record, uint8_t select, uint8_t param, Lv800nState& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (record == nullptr || record->data == nullptr) return kFailure;
    const lv800::BandScan scan = ScanOf(s, false);
    std::optional<BandStorage> storage = AllocateBandStorage(scan);
    if (!storage) return kFailure;
    uint16_t length = 0;
    const bool started = lv800::StartScan(StartRequest::Scan, false, s.hold, param, select, length);
    // Filled in before the start's outcome is looked at, so a failed start changes the record too.
    // The height is left alone, being the caller's limit for the reader.
    record->width = static_cast<int32_t>(lv800::kLinePixels);
    record->bits = static_cast<int32_t>(s.base.pixel_format);
    if (!started) return TOLMARIX_DEVICE_ERROR;
    return ReadBands(*record, scan, *storage, s) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int LV800N_ScanSelectToImage(ScanImage* record, uint32_t mode, uint8_t select, Lv800nState& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    // Stored ahead of the mode test, so a mode that scans nothing still changes the select byte.
    s.base.select_byte = select;
    if (mode != kModeFront && mode != kModeReversePass && mode != kModeBothSides)
        return TOLMARIX_OK;
    if (record == nullptr || record->data == nullptr) return kFailure;
    const bool both = mode == kModeBothSides;
    // The band layout and the start request must agree on the number of sides, so both use the
    // same flag.
    const lv800::BandScan scan = ScanOf(s, both);
    std::optional<BandStorage> storage = AllocateBandStorage(scan);
    if (!storage) return kFailure;
    const auto request = mode == kModeReversePass ? StartRequest::ReversePass : StartRequest::Scan;
    uint16_t length = 0;
    if (!lv800::StartScan(request, both, s.hold, s.base.select_param, select, length))
        return kFailure;
    // Here the record is changed only once the start has gone through.
    record->height = static_cast<int32_t>(s.line_number);
    record->width = static_cast<int32_t>(lv800::kLinePixels);
    record->bits = static_cast<int32_t>(s.base.pixel_format);
    return ReadBands(*record, scan, *storage, s) ? TOLMARIX_OK : kFailure;
}

int LV800N_KM_ScanSelect(const char* forward_path, const char* reverse_path, uint32_t mode,
                         Lv800nState& s) {
    if (g_scannerOn == 0) return lv800::RefuseWhenOff(s.base, "LV800N_KM_ScanSelect");
    LV800N_ApplySpeedSettings(s.base.motor_speed, s);
    int status = TOLMARIX_OK;
    if (mode == kModeFront || mode == kModeBothPasses) {
        s.base.select_byte = 0;
        // The forward pass sends hold 1 whatever the state's flag says.
        const Pass forward{StartRequest::Scan, 1, 0,
                           mode == kModeBothPasses ? TOLMARIX_DEVICE_ERROR : kFailure};
        const PassEnd end = ScanPassToBmp(forward_path, forward, s);
        // A failed forward start of both passes ends the scan there, the settings as they are.
        if (mode == kModeBothPasses && !end.started && end.status == TOLMARIX_DEVICE_ERROR)
            return end.status;
        status = end.status;
    }
    // Only 99 from the forward pass stops the reverse pass. After any other status that gets this
    // far the reverse pass runs, and its status replaces the forward one.
    const bool forward_failed = mode == kModeBothPasses && status == kFailure;
    if ((mode == kModeReversePass || mode == kModeBothPasses) && !forward_failed)
        status = ReversePass(reverse_path, mode, s).status;
    // Runs after ReversePass has put the speed back, so the delay and brightness return to those
    // of the remembered index.
    LV800N_ApplySpeedSettings(s.base.motor_speed, s);
    return status;
}

int LV800N_Scan(const char* path, Lv800nState& s) {
    if (const int refused = RefuseScan("LV800N_VQ_Scan", s)) return refused;
    LedBeforeScan(s);
    // A held scan uses up the flag: it drops to 0 afterwards and the sheet is not ejected. Any
    // other flag value takes the path below, which holds for the scan only, then restores the flag
    // and ejects.
    if (s.hold == 1) {
        const int status = LV800N_KM_ScanSelect(path, nullptr, kModeFront, s);
        s.base.select_byte = kHeldScanSelect;
        s.hold = 0;
        return status;
    }
    const uint8_t remembered = s.hold;
    s.hold = 1;
    if (LV800N_SetUseHold(1, s) != TOLMARIX_OK) return kFailure;
    const int status = LV800N_KM_ScanSelect(path, nullptr, kModeFront, s);
    s.hold = remembered;
    // The eject's result is dropped, so the caller learns how the scan itself went.
    LV800N_VQ_Eject(s);
    return status;
}

int LV800N_ScanBuf(ScanImage* record, Lv800nState& s) {
    if (const int refused = RefuseScan("LV800N_VQ_ScanBuf", s)) return refused;
    LedBeforeScan(s);
    // Unlike the scan to a file, a held scan into a record leaves the hold flag set.
    if (s.hold == 1) {
        const int status = LV800N_ScanIntoImage(record, 0, s.base.select_param, s);
        s.base.select_byte = kUnheldSelect;
        return status;
    }
    return UnheldBufferScan(0, s, [&] {
        return LV800N_ScanIntoImage(record, kUnheldSelect, s.base.select_param, s);
    });
}

int LV800N_ScanSelect(const char* forward_path, const char* reverse_path, uint32_t mode,
                      Lv800nState& s) {
    if (const int refused = RefuseScan("VQ_Scan", s)) return refused;
    return LV800N_KM_ScanSelect(forward_path, reverse_path, mode, s);
}

// Every one scans with the hold bit set and leaves the hold flag at 0.
int LV800N_ScanSelectBuf(ScanImage* record, uint32_t mode, Lv800nState& s) {
    if (const int refused = RefuseScan("VQ_Scan", s)) return refused;
    LedBeforeScan(s);
    if (s.hold == 1) {
        // The held path sends select 6 and the other path select 0, the reverse of LV800N_ScanBuf.
        const int status = LV800N_ScanSelectToImage(record, mode, kUnheldSelect, s);
        s.base.select_byte = kUnheldSelect;
        s.hold = 0;
        return status;
    }
    return UnheldBufferScan(1, s, [&] { return LV800N_ScanSelectToImage(record, mode, 0, s); });
}

int LV800N_ScanToRawFile(const char* path, uint8_t select, uint8_t param, Lv800nState& s) {
    const lv800::RawScanVariant v{TOLMARIX_DEVICE_ERROR, kFailure, TOLMARIX_DEVICE_ERROR,
                                  ReadWholeTransfer};
    return lv800::ScanToRawFile(path, select, param, s.hold, v, s.base);
}

int LV800N_ReadRawBuffer(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b, Lv800nState& s) {
    return lv800::ReadRawBuffer(buffer, a, b, ReadWholeTransfer, s.base);
}

int LV800N_SetSelectParam(uint8_t value) {
    // Nothing is sent here; the value goes out with the next scan start that uses it.
    g_lv800n.base.select_param = value;
    return TOLMARIX_OK;
}

// The scan entries. The second record of VQ_ScanSelectBuf is not used.
int LV800N_VQ_Scan(const char* path) { return LV800N_Scan(path, g_lv800n); }

int LV800N_VQ_ScanBuf(ScanImage* image) { return LV800N_ScanBuf(image, g_lv800n); }

int LV800N_VQ_ScanSelect(const char* forwardPath, const char* reversePath, uint32_t mode) {
    return LV800N_ScanSelect(forwardPath, reversePath, mode, g_lv800n);
}

int LV800N_VQ_ScanSelectBuf(ScanImage* image1, ScanImage*, uint32_t mode) {
    return LV800N_ScanSelectBuf(image1, mode, g_lv800n);
}

}  // namespace tolmarix::lv800n
