// The stored deskew image: a raw copy of the last select scan made with the deskew option on,
// straightened where it lies, which VQ_GetDeskewImage hands out. The driver owns it; the close
// releases it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace tolmarix::rk220k {

struct StoredDeskewImage {
    int32_t width = 0;
    int32_t height = 0;  // as the scan stored it: rows, lines or lines less one by colour mode
    int32_t bits = 0;
    uint64_t bytes = 0;  // raw bytes held
    std::unique_ptr<uint8_t[]> data;
};

const StoredDeskewImage& TheStoredDeskewImage();

// Drops the previous image and stores a copy of `rows`; the copy to deskew in place, or null
// (with the image left empty) when the memory cannot be had.
uint8_t* StoreDeskewImage(int32_t width, int32_t height, int32_t bits,
                          std::span<const uint8_t> rows);

// Back to 0 × 0 at 0 bits without data (the driver's close).
void ReleaseStoredDeskewImage();

// The load-time state (tests).
void ResetStoredDeskewImage();

}  // namespace tolmarix::rk220k
