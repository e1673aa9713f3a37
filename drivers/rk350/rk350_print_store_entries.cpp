// The RK350's entries that store print images.
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_print_store.h"

namespace tolmarix::rk350 {

int RK350_VQ_TPHSaveData(const char* path, int image) {
    return image == 0 ? RK350_SaveRomImageFromBmp(path) : RK350_SaveRamImage(path);
}

int RK350_VQ_TPHSaveRAMBuf(ScanImage* image) { return StoreRecordAsRamImage(image); }

}  // namespace tolmarix::rk350
