// Stand-ins for the RK370XE driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk370xe/rk370xe_entries.h"

namespace tolmarix::rk370xe {

int RK370XE_VQ_FirmwareUpdate(const char*) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_TphScanBuf(ScanImage*, uint32_t, uint32_t,
                          uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_TPHSaveData(const char*, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }
int RK370XE_VQ_TPHPrintA4(uint32_t, uint32_t, uint32_t, uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk370xe
