// The RK220G's grey options: the device's second set of image parameters (the 9-byte grey-option
// block: the shading switch, then gain, offset, brightness and contrast of the front and of the
// back), written a pair at a time with request 0x10 and read as a whole. Each operation answers 6
// with the scanner off, sending nothing; no request 0x71 follows a write. The grey-option
// entries are defined beside them.
#pragma once

#include <cstdint>

namespace tolmarix::rk220g {

// Selector 0 with (value, 0); the driver's copy of grey option 0 on success. 0 or 4.
int WriteGrayOption0(uint8_t value);
// Selector 1 (front) when side is 0, else 3 (back), with (gain, offset). 0 or 4.
int WriteGrayOption1(uint8_t side, uint8_t gain, uint8_t offset);
// Selector 2 (front) when side is 0, else 4 (back), with (bright, contrast). 0 or 4.
int WriteGrayOption2(uint8_t side, uint8_t bright, uint8_t contrast);
// The 9-byte block into `block` in the device's order, and byte 0 into the driver's copy of grey
// option 0: 0; 4 when the read fails, `block` and the copy untouched.
int ReadGrayOptions(uint8_t* block);

// Gain, offset, brightness and contrast of side 0 (block bytes 1-4) or side 1 (bytes 5-8); any
// other side writes nothing. 0; 4 when the block read answers anything else (6 included).
int RK220G_ReadGrayOptionSide(uint8_t side, uint8_t* gain, uint8_t* offset, uint8_t* bright,
                              uint8_t* contrast);

}  // namespace tolmarix::rk220g
