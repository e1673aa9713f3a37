// The RK220 driver's block reader: the family reader fed with a driver's state (firmware,
// thresholds) and the connection state (resolution, rotate option), reading the bulk-in pipe.
#pragma once

#include <cstdint>

#include "drivers/rk220/image_reader.h"
#include "drivers/rk220/rk220_state.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// A read whose working storage is allocated before the scan is started.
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

}  // namespace tolmarix::rk220
