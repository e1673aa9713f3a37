// The RK370XE's prints on its 1728-dot head: the A4 print with its corrected position, the print
// of the family (VQ_TPHPrint) and the print and scan on this driver's own geometry and state, and
// the print head's small operations.
#pragma once

#include <cstdint>

#include "tolmarix.h"

namespace tolmarix::rk370xe {

// A pause of 200 ms, request 0xC0 with 10 for a mode other than 0, else 0 (its answer does not
// count), request 0x87 with wValue mode AND 1. 0; 4 when 0x87 failed.
int RK370XE_PrepareHead(uint8_t mode);
// The head preparation of a print and scan: a pause of 200 ms, request 0xC0 with 10 for a set
// flag, else 14 (its answer does not count), request 0x87 without values. 0; 4 when 0x87 failed.
int RK370XE_PrepareHeadForScan(uint8_t flag);

// The family's scan while printing (drivers/rk350/rk350_print_scan.h) on this driver's state.
int RK370XE_ScanWhilePrinting(ScanImage* record, uint8_t field, uint8_t hv, uint32_t image,
                              uint32_t length, uint32_t value);

// The A4 print: a pause of 200 ms and the head prepared for the mode (4 when it fails); a sheet
// at the paper sensors in mode 0, else one of the reported status bits 0 to 2 (a status that
// cannot be read counts as none: 16); the image's geometry and stored bytes loaded and the head's
// move speeds sent (4); the paper sensors read again (4 when they cannot be; 16 without a sheet
// in mode 0); request 0x88 with wValue image | mode << 7 | flag << 6 and wIndex the position
// (4 when it fails). The head is raised on every path; the print's failure wins over the
// head-up's answer.
int RK370XE_TphPrint(uint32_t image, uint32_t position, uint32_t mode, uint32_t flag);

// No export reaches these.
int RK370XE_TPHUp();    // request 0x8B; 0 or 4
int RK370XE_TPHDown();  // request 0x8C; 0 or 4
// Request 0xC0 with 0 (its answer does not count), then 0x87. 0; 4 when 0x87 failed.
int RK370XE_ResetHead();
int RK370XE_Command192(uint32_t value);  // 0xC0
int RK370XE_SendTPHMoveSpeed(uint32_t first, uint32_t second);  // 0x9B
// Request 0x9B with `first` and the kept second head move speed; `first` kept on success.
int RK370XE_SetTPHMoveSpeed(uint32_t first);
// 0x96: bit 15 of wValue set for area 0 (the ROM image), clear for any other area.
int RK370XE_SetPrintImageInfo(uint32_t area, uint32_t bytes_per_line, uint32_t lines);
// Requests 0x91 (0x70000) and 0xB4 (selector 1, print-area bytes per line × lines). 0; 4.
int RK370XE_PreparePrintArea(uint32_t lines);
// IN 0x5C: the first head move speed, or both. 0; 4 with the values untouched.
int RK370XE_ReadSpeedPair(uint32_t* first);
int RK370XE_ReadTPHMoveSpeed(uint32_t* first, uint32_t* second);
// IN 0x5B into the driver's print-image geometry; 4 with it unchanged when the read fails.
int RK370XE_ReadPrintImageInfo();
// Request 0xC4 with the value, which the print density takes on success; 0 or 4.
int RK370XE_SetDensity(uint8_t value);
// IN 0xC4 into the caller's byte and the print density; 0 or 4 (the byte untouched); 8 for no
// byte.
int RK370XE_GetDensity(uint8_t* value);
// 6 with the scanner off; 8 above 127 (nothing sent); else RK370XE_SetDensity.
int RK370XE_SetDensityChecked(uint32_t value);
// 6 with the scanner off; else RK370XE_GetDensity.
int RK370XE_GetDensityChecked(uint8_t* value);
// The ROM image loaded from flash into buffer 1 (0x91, 0xB4) and read back (0x9A and one read
// after the presence search), or buffer 1 read back as it stands: 24 bytes a line for `lines`
// lines into a new file. 0; 4 a request or the read failed; 8 lines outside 1 to 65535; 10 the
// file cannot be made (nothing sent).
int RK370XE_DumpPrintMemory(const char* path, int32_t lines);
int RK370XE_DumpPrintArea(const char* path, int32_t lines);

}  // namespace tolmarix::rk370xe
