// The geometry of a ScanImage, in the one place every unit takes it from.
#pragma once

#include <cstdint>
#include <optional>

#include "tolmarix.h"

namespace tolmarix {

// Bytes of one row: width × bits rounded up to whole 32-bit words (width, bits >= 0). The colour
// driver's three-colour 16-bit records are laid out apart from this rule.
constexpr int64_t ScanImageStride(int64_t width, int64_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// stride × rows, or nothing when a value is negative or the total exceeds `limit`.
std::optional<uint64_t> ScanImageBytes(int64_t width, int64_t bits, int64_t rows,
                                       uint64_t limit = UINT32_MAX);

// Releases a record that was handed over together with its data, both from malloc (null is
// allowed).
void ReleaseScanImage(ScanImage* image);

}  // namespace tolmarix
