/*
 * Both dumps share one buffer-to-file routine and differ in the buffer they name and in whether
 * flash is loaded into it first.
 */
#include "drivers/a6/a6_print_dumps.h"

#include "device/device_memory.h"
#include "drivers/shared/print_buffer_file.h"

namespace tolmarix::a6 {

int A6_DumpPrintMemory(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet2Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRomPrintImage, true);
}

// Passes false: the buffer is read as it stands.
int A6_DumpPrintArea(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet2Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRamPrintImage, false);
}

}  // namespace tolmarix::a6
