/*
 * Hands out uninitialised byte arrays through a non-throwing new, so failure arrives as null, and
 * refuses requests above an adjustable limit shared by all callers.
 */
#include "drivers/shared/working_storage.h"

#include <new>

namespace tolmarix::shared {
namespace {

size_t g_limit = 0;

}  // namespace

std::unique_ptr<uint8_t[]> AllocateWorkingStorage(size_t bytes) {
    if (g_limit != 0 && bytes > g_limit) return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]);
}

void LimitWorkingStorageForTests(size_t bytes) { g_limit = bytes; }

}  // namespace tolmarix::shared
