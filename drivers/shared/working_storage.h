// Working storage of the scan readers: allocated once per call, never zeroed in bulk (only the
// bytes a reader wrote are ever read back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tolmarix::shared {

// `bytes` bytes, or null when they cannot be had.
std::unique_ptr<uint8_t[]> AllocateWorkingStorage(size_t bytes);

// Makes every allocation above `bytes` fail, as on a machine without the memory; 0 lifts the
// limit (tests).
void LimitWorkingStorageForTests(size_t bytes);

}  // namespace tolmarix::shared
