// What the RK220G's scans do differently from the RK220's: the buffer scans clear the sheet's
// edge columns of the front lines and, while grey option 0 is on, correct them with the shading
// model first; the scans to a file write the raw lines instead of a BMP file.
#pragma once

#include <cstdint>

#include "drivers/rk220/image_reader.h"
#include "drivers/rk220/raw_image_file.h"
#include "drivers/rk220/scan_sequences.h"
#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220g {

// The treatment of a buffer scan's front lines, decided from the driver's state when the scan
// begins. At 8 bits, at 4 bits with bit 0 of the version word (B0) set, and at 1 bit: corrected
// while grey option 0 is on (and the model is usable), then the edge columns cleared (0-23 and
// 1704-1727 of 1728 pixels, 0-11 and 852-863 of 864 at 100 DPI). At 4 bits with B0 clear: as
// they came. At 1 bit with grey option 0 on, packed leftmost pixel in the high bit whatever B0.
// The back side is never treated.
struct FrontLines {
    int dpi = 200;
    bool correct = false;

    rk220::ReaderVariant variant(const rk220::Rk220State& s);
};

// The raw image file of a scan: lines as the firmware sends them (8-bit pixels, 1728 of them, 864
// at 100 DPI), the line number's lines of the front and then of the back, no header, zeros where
// no line arrived. The answer is 0, or 4 when the file cannot be created or written.
struct RawFileScan {
    rk220::RawImageRead raw;

    rk220::FileScanOutput output();
};

}  // namespace tolmarix::rk220g
