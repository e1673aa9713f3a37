// The RK220 family's scans: the preconditions, the settings a scan sends, the start and the
// reading, each over the state of the driver that runs it and the description of its variant
// (where the lines of a scan to a file go, how the buffer reader treats the front lines, what the
// select buffer scan sends first). The RK220's scan entries are defined beside them.
#pragma once

#include <cstdint>

#include "drivers/rk220/image_reader.h"
#include "drivers/rk220/rk220_state.h"
#include "drivers/rk220/rk220_variant.h"
#include "drivers/shared/block_stream.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// A read whose working storage is allocated before the scan is started: the family reader fed
// with a driver's state (firmware, thresholds) and the connection state (resolution, rotate
// option), reading the bulk-in pipe.
struct PreparedRead {
    ImageReadInputs inputs;
    ImageReadStorage storage;
};

// Sizes the read of a scan of `lines` lines (format: the pixel data size code) into a record of
// `height` rows per side; false when the storage cannot be had.
bool PrepareImageRead(PreparedRead& read, int32_t width, int32_t lines, int32_t format,
                      bool two_sided, int32_t height, const Rk220State& s = g_rk220);

// Reads the started scan's stream into the record (the height it was prepared for), the front
// lines treated as the driver's variant says; the answer says how the stream went.
shared::StreamResult ReadPreparedImage(PreparedRead& read, ScanImage& record,
                                       const ReaderVariant& variant = {});

// Both in one, for a scan already started: 1, also when the stream ended early; 4 when the
// working storage cannot be had (nothing is read then).
int RK220_ReadImageToBuffer(ScanImage* record, int32_t width, int32_t lines, int32_t format,
                            int32_t twoSided);

// VQ_Scan: 6 with the scanner off, 15 while the motor runs; the file's storage (4); the scan
// motor speed; the whole cached parameter block, groups never read or set read from the device
// first (4); the one-sided start with `index` and `flags` (4); then the file's answer. A BMP file
// (the variant's Bmp form): the image assembled in a temporary record of the line number's rows
// and written with the BMP writer (4 when the transfer failed before any line came). A raw file:
// the lines as the firmware sends them, the line number's lines of the front and then of the
// back, no header, zeros where no line arrived; 4 when the file cannot be created or written.
int ScanToFile(const char* path, int index, int flags, Rk220State& s, const Variant& v);

// VQ_ScanSelect: 6, 15; mode 0 one side, mode 3 both; the file's storage (4); the scan motor
// speed (also for the other modes, which then answer 0 with nothing scanned); the select start
// (4); the file's answer.
int SelectScanToFile(const char* path0, uint32_t mode, Rk220State& s, const Variant& v);

// VQ_ScanBuf: 6, 15; 11 for a record without data; the reader's storage (4); the scan motor
// speed; the start (4, the record's height already the line number); the stream into the record
// with the variant's front-line treatment; 0.
int ScanToBuffer(ScanImage* image, int index, int flags, Rk220State& s, const Variant& v);

// VQ_ScanSelectBuf: 6, 15; modes 0 and 3 as the select scan (11, 4 for the storage); then the
// variant's settings, which the other modes also send before they answer 0; the select start
// (4); the record's height the line number; the stream into the record; 0.
int SelectScanToBuffer(ScanImage* image0, uint32_t mode, Rk220State& s, const Variant& v);

}  // namespace tolmarix::rk220
