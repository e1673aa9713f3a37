// A stored print image read back from the device into a file, as the print-head drivers' dumps
// do it over their command set.
#pragma once

#include <cstdint>

#include "device/device_memory.h"

namespace tolmarix::shared {

// The first `lines` packed lines of 24 bytes of a device print buffer into the file at `path`,
// created or emptied first, so that a file that cannot be made costs no transfer (10; also when
// it cannot be written). With `load_flash`, requests 0x91 and 0xB4 first load the ROM image from
// flash into the buffer; then the begin-read request (0x9A) and the bytes through `read`. 8 for
// lines outside 1 to 65535; 4 for a failed request or read; else 0.
int ReadPrintBufferToFile(const BufferRequests& set, PipeRead read, const char* path, int32_t lines,
                          uint32_t selector, bool load_flash);

}  // namespace tolmarix::shared
