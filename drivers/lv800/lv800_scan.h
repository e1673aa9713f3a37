// The LV800 family's scans: the scan start, scans into a caller's record, to a BMP file and to
// a raw two-sided file.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/lv800/lv800_band_reader.h"
#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

enum class StartRequest { Scan, ReversePass };

// The scan start: 0x85 (or 0x86 for the reverse pass), wValue param << 2 | hold << 1 | both
// sides, wIndex the select byte; `length` receives the line count the device announces.
bool StartScan(StartRequest request, bool both_sides, uint8_t hold, uint8_t param,
               uint8_t select, uint16_t& length);

// The scan into the caller's record with the scanner on: 11 for a record without data and 8
// for one whose width × height is not a capacity (below 1 or past the 32-bit range), both
// before anything is sent; the start (0x85, one side, the use-hold flag, `param`, wIndex
// `select`), 4 when it fails; the band reader, 99 when the stream overran the record or its
// time.
int LV800_ScanIntoImage(ScanImage* record, uint8_t select, uint8_t param, Lv800State& s);

// Mode 0: the front side as a BMP file of line-number lines; mode 3: both sides as the raw
// bytes the device sends for the line count it announces; other modes: 0, nothing sent.
// 6 with the scanner off; 4 when the start fails, the band reader fails or the raw file is
// not written; 99 when the image's storage cannot be had (nothing sent); else the BMP writer's
// status.
int LV800_ScanSelectToFile(const char* path, uint32_t mode, uint8_t select, Lv800State& s);

// Modes 0 (front), 1 (front by the reverse-pass start 0x86) and 3 (both sides, the front
// kept) into the caller's record, which must hold 864 × line-number bytes: its height becomes
// the line number and its width 864 before the read. Other modes: 0, nothing sent. 6 with the
// scanner off; 11 for a record without data (nothing sent); 4 when the start fails (99 for the
// reverse pass); 99 when the band reader fails.
int LV800_ScanSelectToImage(ScanImage* record, uint32_t mode, uint8_t select, Lv800State& s);

// Reads the raw stream of `lines` lines of `width` pixels (both sides or one) at the pixel
// format, exactly as many bytes as that makes, and writes them to `path` without a header.
// True when the file was written; a failed or short read, or a file that cannot be created or
// written, writes nothing (a partly written file is removed).
// `read` moves the bytes from the pipe (16 K pieces unless given).
bool LV800_SaveRawScan(const char* path, uint32_t width, uint32_t lines, uint32_t pixel_format,
                       bool both_sides, shared::PipeRead read = ReadBandTransfer);

// What a driver's raw scan to a file answers, and how it reads the stream.
struct RawScanVariant {
    int block_failed;  // the parameter block could not be sent
    int start_failed;
    int not_written;
    shared::PipeRead read;
};
// With the scanner on (6): the whole parameter block from the caches (0x60, 0x61, 0x64, 0x65),
// the start (0x85, one side, `hold`, `param`, wIndex `select`), and the raw front of the lines
// it announces into `path`; 0 once written. No export reaches it.
int ScanToRawFile(const char* path, uint8_t select, uint8_t param, uint8_t hold,
                  const RawScanVariant& v, Lv800State& s);
// The LV800's: 6 when the block cannot be sent, 4 a failed start, 99 the file not written.
int LV800_ScanToRawFile(const char* path, uint8_t select, uint8_t param, Lv800State& s);

// With the scanner on (6): IN 0x59's two words into `a` and `b`, then 65536 bytes from the
// pipe with `read` into `buffer`. 0; 4 when either fails; 8 for a buffer shorter than 65536
// bytes, nothing sent. No export reaches it.
inline constexpr uint32_t kRawBufferBytes = 65536;
int ReadRawBuffer(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b, shared::PipeRead read,
                  Lv800State& s);
int LV800_ReadRawBuffer(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b, Lv800State& s);

// VQ_Scan and VQ_ScanBuf.
int LV800_Scan(const char* path, Lv800State& s);
int LV800_ScanBuf(ScanImage* record, Lv800State& s);

// The scans' start parameter; no export calls it.
void LV800_SetSelectParam(uint8_t param);

}  // namespace tolmarix::lv800
