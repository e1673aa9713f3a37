// The RK370XE's scan operations that no export reaches: its image reader (which its
// calibration captures and its scan while printing use too), the scans' inner steps, the
// side-select scans, the raw readers and the HV time request, each the family's operation on
// the RK370XE's state and variant.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/rk350/rk350_image_reader.h"
#include "tolmarix.h"

namespace tolmarix::rk370xe {

// Into the record's own buffer, which must hold its width × height bytes on entry.
int RK370XE_ReadImageData(ScanImage* record, int32_t width, int32_t line_count, int pixel_code,
                          int side);
int RK370XE_ScanToBmp(const char* path, uint16_t index, uint8_t bit2);
int RK370XE_ScanToBuffer(ScanImage* record, uint16_t index, uint8_t bit2);
int RK370XE_SaveImageBmp(const char* path, const ScanImage* record);
int RK370XE_SetUseHold(uint32_t value);
// The 65536-byte read made after a search for the scanner.
int RK370XE_ReadRawBlock(std::span<uint8_t, rk350::kRawBlockBytes> buffer, uint32_t* first,
                         uint32_t* second);
int RK370XE_ScanSelectToFile(const char* path, int option);
int RK370XE_ScanSelectToBuffer(ScanImage* record, int option);
int RK370XE_ReadBlocksToFile(const char* path, int32_t width, int32_t line_count, int pixel_code,
                             int two_sides);
int RK370XE_SetHVTime(uint32_t first, uint32_t second);
int RK370XE_HVTime(uint32_t first, uint32_t second);

}  // namespace tolmarix::rk370xe
