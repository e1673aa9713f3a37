// The RK350 family's print-image operations that no export reaches: two more stores (the ROM
// image on a 384-dot canvas, the RAM image sent once), three record steps, a BMP writer at a
// fixed resolution, and the stored images read back into files. The record steps work in place
// as the family's print-image steps do (drivers/shared/print_image.h): 11 for no record or no
// data, 12 for a geometry they cannot take, the record then unchanged.
#pragma once

#include <cstdint>

#include "drivers/rk350/rk350_state.h"
#include "drivers/rk350/rk350_variant.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

inline constexpr int32_t kPaddedHeadDots = 384;
inline constexpr int32_t kWideHeadDots = 1728;

// As RK350_SaveRomImageFromBmp, with the head's canvas against the right end of a white
// 384-dot line: 48 bytes a packed line, the ROM pair (48, lines), request 0x96 with wValue
// 0x8030.
int RK350_SaveRomImagePadded(const char* path, Rk350State& s = g_rk350);
// As RK350_SaveRamImageFromBmp, the image sent once: request 0x92 (selector 2) and the raster,
// then the RAM pair (24, lines) kept and sent with 0x96. 0; 10, 12 as the stores answer; 4 when
// a request or the transfer failed.
int RK350_SaveRamImageFromBmp2(const char* path, Rk350State& s = g_rk350);

// `rows` white rows in front of an 8-bit record.
int RK350_AddTopMargin(ScanImage* record, int32_t rows);
// An 8-bit record turned by 90, 180 or 270 degrees; 8 for another angle.
int RK350_RotateImage(int angle, ScanImage* record);
// Each row of an 8-bit record against the right end of a white 384-pixel row; a row wider than
// that keeps its last 384 pixels. The record becomes 384 wide.
int RK350_PadTo384(ScanImage* record);
// Each row of an 8-bit record into a white 1728-pixel row from `column` on, the pixels past its
// end dropped; a row wider than 1728 keeps its last 1728 pixels whatever the column. The record
// becomes 1728 wide.
int RK350_PadTo1728(ScanImage* record, uint32_t column);

// The record as a BMP file at 3790 pixels per metre whatever the resolution: 0; 10 an empty
// name or a file that cannot be created; 11 no data.
int RK350_SaveImageBmpFixedRes(const char* path, const ScanImage* record);

// 24 × lines bytes of the ROM image, loaded from flash into buffer 1 (requests 0x91, 0xB4) and
// read from it (0x9A, one pipe read as the variant reads its image stream: the RK350's without
// the presence search), into a new file; of buffer 1 as it stands (0x9A alone). 0; 10 when the
// file cannot be made (nothing sent) or written; 8 for lines outside 1 to 65535; 4 when a
// request or the read failed.
int RK350_DumpPrintMemory(const char* path, int32_t lines, const Variant& v = kRk350Variant);
int RK350_DumpPrintArea(const char* path, int32_t lines, const Variant& v = kRk350Variant);

}  // namespace tolmarix::rk350
