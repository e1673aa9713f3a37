// The RK370XE's scans: one side into a BMP file or into the caller's record, and the scan
// operations no export reaches, each the family's on this driver's state and variant.
#include "drivers/rk370xe/rk370xe_scan.h"

#include "drivers/rk350/rk350_scan.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

using namespace rk350;

int RK370XE_VQ_Scan(const char* path) { return Scan(path, kRk370xeVariant, g_rk370xe); }
// The record's data must hold its width × the line number bytes: the image is received there.
int RK370_VQ_ScanBuf(ScanImage* image) { return ScanBuf(image, kRk370xeVariant, g_rk370xe); }

int RK370XE_ReadImageData(ScanImage* record, int32_t width, int32_t line_count, int pixel_code,
                          int side) {
    return RK350_ReadImageData(record, width, line_count, pixel_code, side, kRk370xeVariant,
                               g_rk370xe);
}
int RK370XE_ScanToBmp(const char* path, uint16_t index, uint8_t bit2) {
    return RK350_ScanToBmp(path, index, bit2, kRk370xeVariant, g_rk370xe);
}
int RK370XE_ScanToBuffer(ScanImage* record, uint16_t index, uint8_t bit2) {
    return RK350_ScanToBuffer(record, index, bit2, kRk370xeVariant, g_rk370xe);
}
int RK370XE_SaveImageBmp(const char* path, const ScanImage* record) {
    return RK350_SaveImageBmp(path, record);
}
int RK370XE_SetUseHold(uint32_t value) { return RK350_SetUseHold(value); }
int RK370XE_ReadRawBlock(std::span<uint8_t, kRawBlockBytes> buffer, uint32_t* first,
                         uint32_t* second) {
    return RK350_ReadRawBlock(buffer, first, second, kRk370xeVariant);
}
int RK370XE_ScanSelectToFile(const char* path, int option) {
    return ScanSelect(path, option, kRk370xeVariant, g_rk370xe);
}
int RK370XE_ScanSelectToBuffer(ScanImage* record, int option) {
    return ScanSelectBuf(record, option, kRk370xeVariant, g_rk370xe);
}
int RK370XE_ReadBlocksToFile(const char* path, int32_t width, int32_t line_count, int pixel_code,
                             int two_sides) {
    return RK350_ReadBlocksToFile(path, width, line_count, pixel_code, two_sides,
                                  kRk370xeVariant, g_rk370xe);
}
int RK370XE_SetHVTime(uint32_t first, uint32_t second) {
    return RK350_SetHVTime(first, second, g_rk370xe);
}
int RK370XE_HVTime(uint32_t first, uint32_t second) { return RK370XE_SetHVTime(first, second); }

}  // namespace tolmarix::rk370xe
