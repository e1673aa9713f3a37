// The RK220 driver's other scan readers. No exported operation reaches them on the firmware the
// driver serves; each reads a scan already started.
#pragma once

#include <cstdint>
#include <span>

#include "device/device_memory.h"
#include "drivers/rk220/rk220_state.h"
#include "drivers/shared/block_stream.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// The stream a scan of the driver's firmware sends at the image resolution: lines of `width`
// pixels of the pixel data size code `format`, one or both sides.
shared::BlockGeometry StreamGeometry(int32_t width, int32_t format, int sides, const Rk220State& s);

// Each block's front lines, two-sided followed by a transfer of the back's, raw to the file:
// the line number's lines of each side (zero where none arrived). Lines as the driver's firmware
// (of `s`) sends them at the resolution. 0; 4 when the file cannot be created.
int RK220_ReadImageToFile(const char* path, int32_t width, int32_t lines, int32_t format,
                          int32_t twoSided, const Rk220State& s = g_rk220);

// width × lines bytes (half at 4 bits, an eighth at 1 bit, twice that two-sided) with one pipe
// read, raw to the file: 0; 4 when the read fails or the file cannot be created.
int RK220_ReadWholeImageToFile(const char* path, int32_t width, int32_t lines, int32_t format,
                               int32_t twoSided);

// Front lines into the record as the driver's firmware (of `s`) sends them (packed lines halved
// at 100 DPI),
// leaving out the scan's first 128 lines (32 at 100 DPI), until a block ends the image or a read
// fails; at most the record's height of rows. The record's height is the lines read less those
// left out and less 64, from 0 to its height on entry. Answers 1; 11 for a record without data,
// 4 when the block buffer cannot be had.
int RK220_ReadSelectImageToBuffer(ScanImage* record, int32_t width, int32_t lines,
                                  int32_t format, int32_t twoSided,
                                  const Rk220State& s = g_rk220);

// The raw buffer read the drivers share: 8 for a buffer under 65536 bytes (nothing sent);
// request 0x59 into the two values (0 where the read failed), then 65536 bytes from the pipe
// into the buffer with `read`; 0, or 4 when either fails.
inline constexpr uint32_t kRawBufferBytes = 65536;
int ReadRawBuffer(std::span<uint8_t> buffer, uint32_t& value0, uint32_t& value1, PipeRead read);

// 6 with the scanner off, 15 while the motor runs; then ReadRawBuffer.
int RK220_ReadRawImage(std::span<uint8_t> buffer, uint32_t* value0, uint32_t* value1);

// 7: no firmware the driver serves takes it.
int RK220_SetAdcSpeedOld(uint8_t speed);

}  // namespace tolmarix::rk220
