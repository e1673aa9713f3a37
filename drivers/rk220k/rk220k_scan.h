// The colour model's scans: the scan start (IN 0x85, wValue s << 2 | hold << 1 | side) and the
// readers that take its marker stream, the buffer scan's body, the select scans' body with the
// reader of the record format they deliver, and the check of the scan-end word after a front
// scan. The entries are the driver's (rk220k_entries.h).
//
// A scan that was started and then failed (the start request, or a reader) leaves its records
// reporting 0 lines, so that no caller takes the bytes that were there before for an image.
#pragma once

#include <cstdint>

#include "drivers/rk220k/colour_image_settings.h"
#include "drivers/shared/pipe_block_source.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

// The scan colour modes of the device: 0 to 6; no reader interprets any other.
inline constexpr uint8_t kLastScanColour = 6;
// The scan-end word is polled this often while bit 30 says the scan still runs, for at most
// this long on the platform clock.
inline constexpr uint32_t kScanEndPollMs = 10;
inline constexpr uint32_t kScanEndTimeoutMs = 10000;

// Motor speed codes of the buffer scan: 8 at 100 DPI, 5 at 200 DPI.
constexpr uint32_t BufferScanSpeedCode(int dpi) { return dpi == 100 ? 8 : 5; }

// 6 while the scanner is off, 15 while the motor runs, 11 for a record without data; the motor
// speed code for the resolution (its answer not tested); the start with the use-hold flag, side
// 0, `s` and `index` in wIndex; the record's height the line count; then the raw rows into the
// record. 0; 4 when the start or the reader failed.
int RK220K_StartAndReadScan(ScanImage* image, uint32_t index, uint32_t s);

// The scan-end word after a scan: 12 for a fault (bit 28, 12 or 29), 0 when the scan no longer
// runs (bit 30 clear). While it runs the word is read again every 10 ms; a fault in bit 28 or 12
// answers 12 at once; once it ends, 12 when bit 29 is set, else 0. 4 when a read fails or the
// scan still runs after 10 seconds.
int RK220K_CheckScanEnd();

// A reader of the select scans (colour_readers.h).
using SelectReader = int (*)(ScanImage* first, ScanImage* second, uint32_t width, uint32_t lines,
                             uint32_t format, uint32_t side, const ColourImageSettings& settings,
                             shared::PipeRead read);

// What a select scan delivers: the reader, and the colour modes it serves.
struct SelectScanKind {
    SelectReader reader;
    uint8_t first_mode;
    uint8_t last_mode;
};

// 15 while the motor runs, 6 while the scanner is off, 8 outside the kind's colour modes, 11 for
// mode 0 or 3 without a first record with data (nothing sent before any of these); then the
// current resolution again. Mode 0 scans the front (the start with s 1, side 0) and checks the
// scan-end word; mode 3 the back (side 1) without the check; any other mode answers 0 with
// nothing more sent. 0; 4 when the start or the reader failed; 12 as the scan-end check.
int ScanSelect(ScanImage* front, ScanImage* back, uint32_t mode, const SelectScanKind& kind);

}  // namespace tolmarix::rk220k
