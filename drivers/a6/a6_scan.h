// The A6's scans: one side to a BMP file or into the caller's record, raw data to a file, the
// select scans (front, or both sides at once) into records, and the device's buffer dump. Before its scan start an A6
// scan sends only the pixel size and line number reads and its hold sequence; the image comes
// through the band reader, or through the whole-image reader when the open found no version.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/ptw5/ptw5_scan.h"
#include "drivers/ptw5/ptw5_state.h"
#include "tolmarix.h"

namespace tolmarix::a6 {

// The family's scans with the A6's preamble and no scan-mode table.
const ptw5::ScanVariant& A6Scans();

// A page count other than 1 or 2 answers 8 before anything else; then the shared BMP writer
// for a scan's image (no rows: a picture of no rows).
int A6_SaveScanBmp(const char* path, const ScanImage* record, uint32_t pages);

int ScanToFile(ptw5::Ptw5State& s, const char* path);
int ScanToRecord(ptw5::Ptw5State& s, ScanImage* record);
int ScanSelectToRecords(ptw5::Ptw5State& s, ScanImage* front, ScanImage* back, uint32_t mode);

// The family's buffer dump (PTW5_ReadBufferDump): 6 scanner off; 8 a buffer of fewer than 65536
// bytes (nothing sent); request 0x59 (`a` and `b` its two values), then 65536 bytes from the
// bulk-in pipe into the buffer: 0, or 4 when the request or the read failed. No export reaches it.
inline constexpr uint32_t kBufferDumpBytes = 65536;
int A6_ReadBufferDump(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b);

}  // namespace tolmarix::a6
