// The LV800N's scans: into a caller's record, and in one or two passes into BMP files. Every
// scan sends the driver's own hold flag, and most failures answer 99.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/lv800n/lv800n_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {

// With the scanner on: the start (0x85, one side, the hold flag, `param`, wIndex `select`), the
// record's width 864 and bits the pixel format code, then the band reader within the height
// the caller gave. 6 with the scanner off; 99 for a record without data or when the reader's
// storage cannot be had, both before anything is sent; 4 when the start or the reader fails.
int LV800N_ScanIntoImage(ScanImage* record, uint8_t select, uint8_t param, Lv800nState& s);

// Modes 0 (front), 1 (the reverse-pass start 0x86) and 3 (both sides, the front kept) into the
// caller's record, which must hold 864 × line-number bytes: its height becomes the line number
// before the read. Other modes: 0, nothing sent. 6 with the scanner off; 99 for a record
// without data or storage that cannot be had (nothing sent), a failed start or a failed read.
int LV800N_ScanSelectToImage(ScanImage* record, uint32_t mode, uint8_t select, Lv800nState& s);

// Mode 0: the forward pass into the first file; 1: the sheet out by one step, then the reverse
// pass at the reverse speed into the second file; 2: both passes. The speed settings of the
// motor speed index go out before and after. The status of the last file written, 6 with the
// scanner off, 99 (4 in mode 2) for a failed start, 99 for a failed read or storage that
// cannot be had; other modes: 0, nothing scanned.
int LV800N_KM_ScanSelect(const char* forward_path, const char* reverse_path, uint32_t mode,
                         Lv800nState& s);

// VQ_Scan, VQ_ScanBuf, VQ_ScanSelect and VQ_ScanSelectBuf: 6 with the scanner off, 99 while
// the motor runs.
int LV800N_Scan(const char* path, Lv800nState& s);
int LV800N_ScanBuf(ScanImage* record, Lv800nState& s);
int LV800N_ScanSelect(const char* forward_path, const char* reverse_path, uint32_t mode,
                      Lv800nState& s);
int LV800N_ScanSelectBuf(ScanImage* record, uint32_t mode, Lv800nState& s);

// No export reaches these two; each reads its data in one transfer. The raw front of the lines
// the start announces into a file (the start with the driver's hold flag): 6 scanner off, 4 when
// the parameter block cannot be sent or the file is not written, 99 a failed start. The raw
// buffer (IN 0x59, then 65536 bytes): 6, 8 for a buffer shorter than that, 4, or 0.
int LV800N_ScanToRawFile(const char* path, uint8_t select, uint8_t param, Lv800nState& s);
int LV800N_ReadRawBuffer(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b, Lv800nState& s);

// The scans' start parameter, which no export sets; 0.
int LV800N_SetSelectParam(uint8_t value);

}  // namespace tolmarix::lv800n
