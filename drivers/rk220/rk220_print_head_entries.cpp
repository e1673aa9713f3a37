// The RK220's print-head entries: store a BMP file or a record as print image, print, move the
// head.
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_print.h"
#include "drivers/rk220/rk220_print_steps.h"
#include "drivers/rk220/rk220_print_store.h"

namespace tolmarix::rk220 {

int RK220_VQ_TPHSaveData(const char* path, uint32_t area) {
    return StorePrintFile(path, area, g_rk220);
}

int RK220_VQ_TPHSaveRAMBuf(ScanImage* image) { return RK220_SaveTPHRecord(image); }

int RK220_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return RK220_TPHPrint(image, static_cast<int32_t>(length));
}

int RK220_VQ_TPHMove() { return RK220_MoveHeadAfterDelay(); }

}  // namespace tolmarix::rk220
