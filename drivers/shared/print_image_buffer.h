// The data buffers of the print-image steps: from malloc, as the records they go into are
// released with free, and owned until a record takes them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "tolmarix.h"

namespace tolmarix::shared {

// The largest buffer a print-image step builds: far above any print head's image.
inline constexpr uint64_t kPrintImageLimit = 64u << 20;

struct FreeBuffer {
    void operator()(uint8_t* data) const { std::free(data); }
};
using PrintBuffer = std::unique_ptr<uint8_t, FreeBuffer>;

// `bytes` bytes (at least one allocated), each set to `fill`; null when none can be had.
PrintBuffer AllocatePrintBuffer(uint64_t bytes, uint8_t fill);

// A working record that a print-image step owns: its data goes back to malloc's heap with it.
struct OwnedPrintRecord {
    ScanImage image{};
    OwnedPrintRecord() = default;
    OwnedPrintRecord(const OwnedPrintRecord&) = delete;
    OwnedPrintRecord& operator=(const OwnedPrintRecord&) = delete;
    ~OwnedPrintRecord() { std::free(image.data); }
};

// The record takes `data`, frees its old buffer and gets the new geometry.
void ReplaceRecordData(ScanImage& record, PrintBuffer data, int32_t width, int32_t height,
                       int32_t bits);

}  // namespace tolmarix::shared
