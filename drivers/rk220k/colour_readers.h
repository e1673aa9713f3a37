// The colour driver's readers of a scan's marker stream (drivers/rk350/marker_stream.h, with
// the full end marker): the raw reader of the buffer scan, the select reader that separates the
// colour planes, and the three-colour reader. Each keeps at most K × (height × width of the
// first record on entry) bytes (K = 3 for the raw reader, 6 for the others), reads a longer
// scan on to its marker and drops the rest, and writes into a record no more than its entry
// geometry holds: 3 × height rows of width bytes for the raw rows, height lines of the record's
// stride (width / 4 bytes at 16 bits) for planes. `width` gives the raw row at resolutions other
// than 100 and 200 DPI.
#pragma once

#include <cstdint>

#include "drivers/rk220k/colour_image_settings.h"
#include "drivers/shared/pipe_block_source.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

// The most lines the device is told to scan, and the most rows one line can take.
inline constexpr uint64_t kLongestScanLines = 10000;
inline constexpr uint64_t kMostRowsPerLine = 3;

// Chunks of the longest scan of rows of `row_bytes`, with the one that carries only the marker.
uint64_t LongestScanChunks(uint64_t row_bytes);

// One chunk with the link's single read, which skips the presence search to keep pace with the
// device.
int ReadChunkFromPipe(void* buffer, uint32_t length, uint32_t* moved);

// The received rows as they came, unseparated and unpacked: width := the raw row, bits by the
// format code, height := the rows less one (0 without rows), rows × width bytes copied. 1; 0 when
// a chunk read failed, or the stream went on past the longest scan or the clock's limit (the
// record is then unchanged), or the
// record or its data is absent (nothing read). `option` is not used.
int RK220K_ReadScanData(ScanImage* image, uint32_t width, uint32_t lines, uint32_t format,
                        uint32_t option, shared::PipeRead read = ReadChunkFromPipe);

// The planes by the settings' colour mode: mode 0 all rows into `first`; modes 1 to 3 the even
// rows into `first` and the odd into `second`; modes 4 to 6 every row into `first`; at most the
// settings' device lines of each; copied at 8 bits, packed at 4 and 1 (with the channels'
// thresholds), nothing at other depths. With the deskew option a raw copy becomes the stored
// deskew image and is deskewed. A record that gets no plane reports height 0. `second` may be
// null; `side` is not used. 1; 0 without `first` (nothing read) or as the raw reader.
int RK220K_ReadSelectScanData(ScanImage* first, ScanImage* second, uint32_t width,
                              uint32_t lines, uint32_t format, uint32_t side,
                              const ColourImageSettings& settings,
                              shared::PipeRead read = ReadChunkFromPipe);

// In colour modes 1 to 3, the two planes as a three-colour image of rows / 2 - 1 lines (never
// fewer than 0) into `first`; the other modes deliver no data. Both records get bits 16.
// `format` and `side` are not used. The results as the select reader's.
int RK220K_ReadThreeColorScanData(ScanImage* first, ScanImage* second, uint32_t width,
                                  uint32_t lines, uint32_t format, uint32_t side,
                                  const ColourImageSettings& settings,
                                  shared::PipeRead read = ReadChunkFromPipe);

}  // namespace tolmarix::rk220k
