// The RK220's read-scan select protocol (version bytes 138 and 140): a scan whose side images
// the device holds and sends when the host asks, read straight into the caller's record.
#pragma once

#include <cstdint>

#include "drivers/rk220/image_reader.h"
#include "drivers/rk220/rk220_state.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// IN 0x88 is polled at most this often, back to back.
inline constexpr int kEndStatusPolls = 20001;

bool ServesReadScan(const Rk220State& s);

// The working storage of a side image of `lines` lines in a record of that height.
bool PrepareSideRead(ImageReadStorage& storage, int32_t lines, const Rk220State& s = g_rk220);

// One side's image of the pending scan into the record: 1, or 10 when the firmware has no such
// protocol, no scan is pending, or (when the image is fetched, first = 0) request 0x89 or 0x87
// failed, which ends the pending scan. `first`: the image follows the start directly, without
// requests 0x89 and 0x87; else the device announces its blocks (0x89) and sends the side (0x87).
int RK220_ReadScanImage(ScanImage* record, int32_t width, int32_t lines, int32_t format,
                        uint32_t side, int first, ImageReadStorage& storage,
                        Rk220State& s = g_rk220);

// Waits for an image to be ready (IN 0x88 answering 1) and reads the side: 0; 10 when a poll
// failed or none answered 1, both of which end the pending scan, or when the read answered 10.
int SelectImage(ScanImage* record, uint32_t side, ImageReadStorage& storage,
                Rk220State& s = g_rk220);

}  // namespace tolmarix::rk220
