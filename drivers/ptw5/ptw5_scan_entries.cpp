// The PTW5 driver's scan entries.
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_scan.h"

namespace tolmarix::ptw5 {

int PTW5_VQ_Scan(const char* path) { return ScanToFile(g_ptw5, Ptw5Scans(), path); }
int PTW5_VQ_ScanBuf(ScanImage* image) { return ScanToRecord(g_ptw5, Ptw5Scans(), image); }
// Both sides of a mode 3 scan go into the first path's file; the second path is ignored.
int PTW5_VQ_ScanSelect(const char* path, const char* /*unused*/, uint32_t mode) {
    return ScanRawToFile(g_ptw5, path, mode);
}
// Each record's height limits the rows stored, so callers set it beforehand.
int PTW5_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode) {
    return ScanSelectToRecords(g_ptw5, Ptw5Scans(), front, back, mode);
}

}  // namespace tolmarix::ptw5
