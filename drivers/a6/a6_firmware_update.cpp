#include "drivers/a6/a6_firmware_update.h"

#include <algorithm>
#include <array>
#include <vector>

#include "api/connection_state.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "drivers/ptw5/ptw5_firmware_update.h"
#include "drivers/ptw5/ptw5_flash.h"
#include "drivers/rk220/firmware_file.h"
#include "drivers/rk220/firmware_update.h"
#include "tolmarix.h"

namespace tolmarix::a6 {
namespace {

constexpr uint8_t kVersionedMajor = 0xD0;
constexpr uint32_t kKeptAreaBytes = 0x10000;
constexpr std::array<uint32_t, 2> kKeptAreas = {0x50000, 0x70000};

const rk220::FirmwareUpdateVariant& Variant() { return ptw5::kPtw5FirmwareUpdate; }

}  // namespace

int FirmwareUpdate(const char* path, const A6State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (s.firmware_major >= kVersionedMajor) return rk220::UpdateFirmware(Variant(), path);
    switch (rk220::FirmwareKindOf(path, false)) {
        case rk220::FirmwareFileKind::Frm: return TOLMARIX_NOT_SUPPORTED;
        // Only a file named as a whole flash image is written as one.
        case rk220::FirmwareFileKind::Rbn: return A6_FirmwareUpdateKeepAreas(path);
        default: return TOLMARIX_FIRMWARE_FILE;
    }
}

int A6_FirmwareUpdateFrm(const char* path) { return rk220::UpdateFirmwareFrm(Variant(), path); }

int A6_FirmwareUpdateRbn(const char* path) { return rk220::UpdateFirmwareRbn(Variant(), path); }

int A6_FirmwareUpdateKeepAreas(const char* path) {
    // The file is read and checked before anything is sent, so an unusable one changes nothing.
    std::vector<uint8_t> image;
    const size_t max_bytes = Variant().buffers->max_count;
    if (!rk220::ReadFirmwareFile(path, max_bytes, image)) return TOLMARIX_FIRMWARE_FILE;
    const size_t padded =
        (image.size() + rk220::kRbnBlockBytes - 1) / rk220::kRbnBlockBytes * rk220::kRbnBlockBytes;
    if (padded < size_t{kKeptAreas.back()} + kKeptAreaBytes || padded > max_bytes)
        return TOLMARIX_FIRMWARE_FILE;
    image.resize(padded, rk220::kErasedByte);

    std::vector<uint8_t> areas(kKeptAreas.size() * kKeptAreaBytes);
    for (size_t i = 0; i < kKeptAreas.size(); ++i) {
        const std::span<uint8_t> area(areas.data() + i * kKeptAreaBytes, kKeptAreaBytes);
        if (!rk220::ReadFlashArea(Variant(), kKeptAreas[i], area)) return TOLMARIX_DEVICE_ERROR;
    }
    for (size_t i = 0; i < kKeptAreas.size(); ++i)
        std::copy_n(areas.begin() + static_cast<ptrdiff_t>(i * kKeptAreaBytes), kKeptAreaBytes,
                    image.begin() + kKeptAreas[i]);
    if (!Cmd2_SetFlashAddress(kFlashImageAddress)) return TOLMARIX_DEVICE_ERROR;
    return rk220::ProgramWholeFlash(Variant(), image);
}

int A6_KM_FlashWrite(const uint8_t* data, uint32_t address, uint32_t length) {
    return ptw5::PTW5_KM_FlashWrite(data, address, length) == 1 ? TOLMARIX_OK
                                                                : TOLMARIX_DEVICE_ERROR;
}

int A6_KM_FlashRead(uint8_t* data, uint32_t address, uint32_t length) {
    return ptw5::PTW5_KM_FlashRead(data, address, length) == 1 ? TOLMARIX_OK
                                                               : TOLMARIX_DEVICE_ERROR;
}

}  // namespace tolmarix::a6
