// The A6 driver's scan entries.
#include "drivers/a6/a6_entries.h"
#include "drivers/a6/a6_scan.h"
#include "drivers/a6/a6_state.h"

namespace tolmarix::a6 {

// The entries bind each scan to the driver-wide state g_a6.family; the scan functions themselves
// take the state as a parameter.
int A6_VQ_Scan(const char* path) { return ScanToFile(g_a6.family, path); }
int A6_VQ_ScanBuf(ScanImage* image) { return ScanToRecord(g_a6.family, image); }
// The second name is ignored in every mode, so `path` is the one file name passed on.
int A6_VQ_ScanSelect(const char* path, const char* /*unused*/, uint32_t mode) {
    return ptw5::ScanRawToFile(g_a6.family, path, mode, A6Scans());
}
int A6_VQ_ScanSelectBuf(ScanImage* front, ScanImage* back, uint32_t mode) {
    return ScanSelectToRecords(g_a6.family, front, back, mode);
}

}  // namespace tolmarix::a6
