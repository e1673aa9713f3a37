// The LV800's scan entries. The second file and record are not used: the scanner writes both
// sides into one raw file, and a record receives the front side.
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_scan.h"

namespace tolmarix::lv800 {

int LV800_VQ_Scan(const char* path) { return LV800_Scan(path, g_lv800); }

int LV800_VQ_ScanBuf(ScanImage* image) { return LV800_ScanBuf(image, g_lv800); }

int LV800_VQ_ScanSelect(const char* path1, const char*, uint32_t mode, uint8_t select) {
    return LV800_ScanSelectToFile(path1, mode, select, g_lv800);
}

int LV800_VQ_ScanSelectBuf(ScanImage* image1, ScanImage*, uint32_t mode, uint8_t select) {
    return LV800_ScanSelectToImage(image1, mode, select, g_lv800);
}

}  // namespace tolmarix::lv800
