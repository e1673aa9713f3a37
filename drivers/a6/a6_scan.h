// The A6's scans: one side to a BMP file or into the caller's record, raw data to a file, and
// the select scans (front, or both sides at once) into records. Before its scan start an A6
// scan sends only the pixel size and line number reads and its hold sequence; the image comes
// through the band reader, or through the whole-image reader when the open found no version.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_scan.h"
#include "drivers/ptw5/ptw5_state.h"
#include "tolmarix.h"

namespace tolmarix::a6 {

// The family's scans with the A6's preamble and no scan-mode table.
const ptw5::ScanVariant& A6Scans();

// A page count other than 1 or 2 answers 8 before anything else; then the shared BMP writer.
int A6_SaveScanBmp(const char* path, const ScanImage* record, uint32_t pages);

int ScanToFile(ptw5::Ptw5State& s, const char* path);
int ScanToRecord(ptw5::Ptw5State& s, ScanImage* record);
int ScanSelectToRecords(ptw5::Ptw5State& s, ScanImage* front, ScanImage* back, uint32_t mode);

}  // namespace tolmarix::a6
