// The RK220 family's scan sequences: the preconditions, the settings a scan sends, the start and
// the reading, each over the state of the driver that runs it. A driver's scan entries call
// them with what their copy does differently: where the lines of a scan to a file go, how the
// buffer reader treats the front lines, and what the select buffer scan sends first.
#pragma once

#include <cstdint>
#include <functional>

#include "drivers/rk220/image_reader.h"
#include "drivers/rk220/rk220_image_reader.h"
#include "drivers/rk220/rk220_state.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// Where a scan to a file puts its lines: `prepare` makes the storage ready before anything is
// sent (false: it cannot be had); `finish` reads the started scan's stream and writes the file,
// and its answer is the scan's.
struct FileScanOutput {
    std::function<bool(int sides)> prepare;
    std::function<int(const char* path)> finish;
};

// The buffer scans' reader over the driver's state, one side or both, for the caller's record
// of the line number's rows: false when its storage cannot be had.
bool PrepareBufferScan(PreparedRead& read, int sides, const Rk220State& s);

// VQ_Scan: 6 with the scanner off, 15 while the motor runs; the output's storage (4); the scan
// motor speed; the whole cached parameter block, groups never read or set read from the device
// first (4); the one-sided start with `index` and `flags` (4); then the output's answer.
int ScanToFile(const char* path, int index, int flags, Rk220State& s,
               const FileScanOutput& output);

// VQ_ScanSelect: 6, 15; mode 0 one side, mode 3 both; the output's storage (4); the scan motor
// speed (also for the other modes, which then answer 0 with nothing scanned); the select start
// (4); the output's answer.
int SelectScanToFile(const char* path0, uint32_t mode, Rk220State& s,
                     const FileScanOutput& output);

// VQ_ScanBuf: 6, 15; 11 for a record without data; the reader's storage (4); the scan motor
// speed; the start (4, the record's height already the line number); the stream into the record
// with the variant's front-line treatment; 0.
int ScanToBuffer(ScanImage* image, int index, int flags, Rk220State& s,
                 const ReaderVariant& variant);

// VQ_ScanSelectBuf: 6, 15; modes 0 and 3 as the select scan (11, 4 for the storage); then
// `settings` (null: nothing is sent), which the other modes also run before they answer 0; the
// select start (4); the record's height the line number; the stream into the record; 0.
int SelectScanToBuffer(ScanImage* image0, uint32_t mode, Rk220State& s,
                       const ReaderVariant& variant, void (*settings)(Rk220State& s));

}  // namespace tolmarix::rk220
