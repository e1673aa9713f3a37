/*
 * Allocation failure and a size over the limit both come back as null, which leaves the caller's
 * record untouched.
 */
#include "drivers/shared/print_image_buffer.h"

#include <cstring>

namespace tolmarix::shared {

PrintBuffer AllocatePrintBuffer(uint64_t bytes, uint8_t fill) {
    // Tested before the narrowing to size_t, which could otherwise cut a large count short.
    if (bytes > kPrintImageLimit) return nullptr;
    const size_t n = static_cast<size_t>(bytes);
    PrintBuffer buffer(static_cast<uint8_t*>(std::malloc(n == 0 ? 1 : n)));
    if (buffer) std::memset(buffer.get(), fill, n);
    return buffer;
}

void ReplaceRecordData(ScanImage& record, PrintBuffer data, int32_t width, int32_t height,
                       int32_t bits) {
    std::free(record.data);
    record.data = data.release();
    record.width = width;
    record.height = height;
    record.bits = bits;
}

}  // namespace tolmarix::shared
