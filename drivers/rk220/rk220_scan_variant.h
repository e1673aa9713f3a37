// What the RK220's own scans do that its siblings' do not: a scan to a file assembles the image
// in a temporary record and writes it as a BMP file, and the select buffer scan sends its
// settings again first.
#pragma once

#include "drivers/rk220/rk220_image_reader.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/rk220/scan_sequences.h"

namespace tolmarix::rk220 {

// The temporary record and the read, made ready before the scan starts; after it, the image
// read into the record and written with the BMP writer (its answer; page count the sides).
struct BmpFileScan {
    PreparedRead read;
    TemporaryRecord record;
    int sides = 1;

    FileScanOutput output();
};

// On version bytes 226 and 227 with bit 0 of the version word set, the image resolution with
// the RK220's table again; then the select buffer scan's motor speed. No answer is used.
void SelectBufferSettings(Rk220State& s);

}  // namespace tolmarix::rk220
