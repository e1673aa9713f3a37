// The RK370XE's scan operations that no export reaches: its image reader (which its
// calibration captures and its scan while printing use too), the scans' inner steps, the
// side-select scans, the raw readers and the HV time request, each the family's operation on
// the RK370XE's state.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/rk350/rk350_image_reader.h"
#include "drivers/rk350/rk350_scan.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "drivers/rk370xe/rk370xe_variant.h"

namespace tolmarix::rk370xe {

// Into the record's own buffer, which must hold its width × height bytes on entry.
inline int RK370XE_ReadImageData(ScanImage* record, int32_t width, int32_t line_count,
                                 int pixel_code, int side) {
    return rk350::RK350_ReadImageData(record, width, line_count, pixel_code, side,
                                      kRk370xeVariant, g_rk370xe);
}

inline int RK370XE_ScanToBmp(const char* path, uint16_t index, uint8_t bit2) {
    return rk350::RK350_ScanToBmp(path, index, bit2, kRk370xeVariant, g_rk370xe);
}

inline int RK370XE_ScanToBuffer(ScanImage* record, uint16_t index, uint8_t bit2) {
    return rk350::RK350_ScanToBuffer(record, index, bit2, kRk370xeVariant, g_rk370xe);
}

inline int RK370XE_SaveImageBmp(const char* path, const ScanImage* record) {
    return rk350::RK350_SaveImageBmp(path, record);
}

inline int RK370XE_SetUseHold(uint32_t value) { return rk350::RK350_SetUseHold(value); }

// The 65536-byte read made after a search for the scanner.
inline int RK370XE_ReadRawBlock(std::span<uint8_t, rk350::kRawBlockBytes> buffer,
                                uint32_t* first, uint32_t* second) {
    return rk350::RK350_ReadRawBlock(buffer, first, second, kRk370xeVariant);
}

inline int RK370XE_ScanSelectToFile(const char* path, int option) {
    return rk350::ScanSelect(path, option, kRk370xeVariant, g_rk370xe);
}

inline int RK370XE_ScanSelectToBuffer(ScanImage* record, int option) {
    return rk350::ScanSelectBuf(record, option, kRk370xeVariant, g_rk370xe);
}

inline int RK370XE_ReadBlocksToFile(const char* path, int32_t width, int32_t line_count,
                                    int pixel_code, int two_sides) {
    return rk350::RK350_ReadBlocksToFile(path, width, line_count, pixel_code, two_sides,
                                         kRk370xeVariant, g_rk370xe);
}

inline int RK370XE_SetHVTime(uint32_t first, uint32_t second) {
    return rk350::RK350_SetHVTime(first, second, g_rk370xe);
}

inline int RK370XE_HVTime(uint32_t first, uint32_t second) {
    return RK370XE_SetHVTime(first, second);
}

}  // namespace tolmarix::rk370xe
