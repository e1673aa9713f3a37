// The RK220's read-scan select protocol (version bytes 138 and 140): a scan whose side images
// the device holds and sends when the host asks, read straight into the caller's record. The
// RK220's read-scan entries are defined beside it.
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

// VQ_ReadScan over a driver's state: the pending scan ended first; 6, 15; 4 on firmware without
// the protocol; otherwise the mode's start (modes other than 0, 1 and 3 to 6 start nothing), the
// image of the side it selects, and, for mode 6, the back fetched into the same record; then
// IN 0x88 polled until the scan ends. 0; 11 for a record without data, 10 when an image could
// not be read, 4 when a start or the storage failed.
int ReadScan(ScanImage* image, uint32_t mode, Rk220State& s);
// VQ_ReadScanSelectImage: 6, 15; 10 on firmware without the protocol or with no scan pending;
// 11; 4 for the storage; else SelectImage.
int ReadScanSelectImage(ScanImage* image, uint32_t side, Rk220State& s);
// VQ_ReadScanEndStatus: IN 0x88 into `status`; 0, or 4 with `status` untouched.
int ReadScanEndStatus(uint32_t* status);

}  // namespace tolmarix::rk220
