// The A6's stored print images read back into files; no export reaches them.
#pragma once

#include <cstdint>

namespace tolmarix::a6 {

// 24 × lines bytes of the ROM image, loaded from flash into buffer 1 (requests 0x91, 0xB4) and
// read from it (0x9A), into a new file; of the RAM image in buffer 2 (0x9A alone). 0 done; 4 a
// request or the read failed; 10 the file cannot be made (nothing sent); 8 lines outside 1 to
// 65535.
int A6_DumpPrintMemory(const char* path, int32_t lines);
int A6_DumpPrintArea(const char* path, int32_t lines);

}  // namespace tolmarix::a6
