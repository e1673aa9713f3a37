/*
 * Keeps one image in a file-local object that storing replaces, releasing empties and readers see
 * through a const reference.
 */
#include "drivers/rk220k/stored_deskew_image.h"

#include <cstring>

#include "drivers/shared/working_storage.h"

namespace tolmarix::rk220k {
namespace {

StoredDeskewImage g_stored;

}  // namespace

const StoredDeskewImage& TheStoredDeskewImage() { return g_stored; }

uint8_t* StoreDeskewImage(int32_t width, int32_t height, int32_t bits,
                          std::span<const uint8_t> rows) {
    // The old buffer is freed before `rows` is read, so `rows` must not point into it.
    ReleaseStoredDeskewImage();
    auto data = shared::AllocateWorkingStorage(rows.size());
    if (!data) return nullptr;
    if (!rows.empty()) std::memcpy(data.get(), rows.data(), rows.size());
    g_stored.width = width;
    g_stored.height = height;
    g_stored.bits = bits;
    g_stored.bytes = rows.size();
    g_stored.data = std::move(data);
    return g_stored.data.get();
}

// Assigning a fresh object frees the buffer, so pointers returned by earlier stores end here.
void ReleaseStoredDeskewImage() { g_stored = StoredDeskewImage{}; }

void ResetStoredDeskewImage() { ReleaseStoredDeskewImage(); }

}  // namespace tolmarix::rk220k
