/*
 * Chooses how a firmware file reaches the device and supplies the command set 2 table used for it.
 * Firmware of the versioned line goes to the shared update; for the rest, two flash areas are
 * first read back from the device and laid over the file's image, which is then written whole.
 * Only the routing function tests that the scanner is on; the update, write and read functions
 * below it go ahead without that test.
 */
#include "drivers/ptw5/ptw5_firmware.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/shared/firmware_file.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {
namespace {

constexpr uint32_t kKeptAreaBytes = 0x10000;
// In ascending order: the size test in the keep-areas update takes the end of the last entry as
// the furthest byte the image must reach.
constexpr std::array<uint32_t, 2> kKeptAreas = {0x50000, 0x70000};

}  // namespace

const shared::FirmwareUpdateVariant kPtw5FirmwareUpdate = {
    .buffers = &kCommandSet2Buffers,
    .set_data_length = Cmd2_SetDataLength,
    .read_data_area = ReadPipeAtOnce,
};

int UpdateFirmwareOfLine(const char* path, bool versioned) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (!versioned) return UpdateKeepingAreas(path);
    return shared::UpdateFirmware(kPtw5FirmwareUpdate, path);
}

int FirmwareUpdate(const char* path, const Ptw5State& s) {
    return UpdateFirmwareOfLine(path, ServedFirmwareClass(s));
}

int PTW5_FirmwareUpdateFrm(const char* path) {
    return shared::UpdateFirmwareFrm(kPtw5FirmwareUpdate, path);
}

int PTW5_FirmwareUpdateRbn(const char* path) {
    return shared::UpdateFirmwareRbn(kPtw5FirmwareUpdate, path);
}

int UpdateKeepingAreas(const char* path) {
    switch (shared::FirmwareKindOf(path, false)) {
        case shared::FirmwareFileKind::Frm: return TOLMARIX_NOT_SUPPORTED;
        // Only a file named as a whole flash image is written as one.
        case shared::FirmwareFileKind::Rbn: return PTW5_FirmwareUpdateKeepAreas(path);
        default: return TOLMARIX_FIRMWARE_FILE;
    }
}

int PTW5_FirmwareUpdateKeepAreas(const char* path) {
    const shared::FirmwareUpdateVariant& v = kPtw5FirmwareUpdate;
    // The file is read and checked before anything is sent, so an unusable one changes nothing.
    std::vector<uint8_t> image;
    const size_t max_bytes = v.buffers->max_count;
    if (!shared::ReadFirmwareFile(path, max_bytes, image)) return TOLMARIX_FIRMWARE_FILE;
    // Rounds up to whole blocks. The areas end at 0x80000, so a file of 0x7FF01 bytes just passes,
    // padded to 0x80000, while one of 0x7FF00 is already whole and is refused.
    const size_t padded =
        (image.size() + shared::kRbnBlockBytes - 1) / shared::kRbnBlockBytes * shared::kRbnBlockBytes;
    // The upper limit is tested again because padding can lift a file that fitted above it; the
    // lower one keeps the copies below inside the image.
    if (padded < size_t{kKeptAreas.back()} + kKeptAreaBytes || padded > max_bytes)
        return TOLMARIX_FIRMWARE_FILE;
    image.resize(padded, shared::kErasedByte);

    std::vector<uint8_t> areas(kKeptAreas.size() * kKeptAreaBytes);
    // Both areas are in memory before programming begins, so a failed read ends the update with
    // the image still unwritten.
    for (size_t i = 0; i < kKeptAreas.size(); ++i) {
        const std::span<uint8_t> area(areas.data() + i * kKeptAreaBytes, kKeptAreaBytes);
        if (!shared::ReadFlashArea(v, kKeptAreas[i], area)) return TOLMARIX_DEVICE_ERROR;
    }
    // The device's bytes replace whatever the file holds at these offsets; the second area, from
    // 0x10000 in the buffer, lands at 0x70000 in the image.
    for (size_t i = 0; i < kKeptAreas.size(); ++i)
        std::copy_n(areas.begin() + static_cast<ptrdiff_t>(i * kKeptAreaBytes), kKeptAreaBytes,
                    image.begin() + kKeptAreas[i]);
    if (!Cmd2_SetFlashAddress(kFlashImageAddress)) return TOLMARIX_DEVICE_ERROR;
    return shared::ProgramWholeFlash(v, image);
}

// A failed step stops the ones after it, so the buffer goes to flash only once the bulk transfer
// has succeeded. Null data sends nothing.
int PTW5_KM_FlashWrite(const uint8_t* data, uint32_t address, uint32_t length) {
    // Exactly the announced bytes: the device takes no more, and the caller's buffer holds no
    // more than it says.
    const bool done = data != nullptr && Cmd2_SetFlashAddress(address) &&
                      Cmd2_BeginBufferWrite(kBufferFirmware, length) &&
                      Usb_BulkWrite(data, length) && Cmd2_BufferToFlash(kBufferFirmware, length);
    return done ? 1 : 0;
}

// The flash is loaded into the device's buffer first and fetched from there in pieces, so after a
// 0 the caller's data may be partly filled.
int PTW5_KM_FlashRead(uint8_t* data, uint32_t address, uint32_t length) {
    const bool done = data != nullptr &&
                      LoadFlash(kCommandSet2Buffers, address, kBufferFirmware, length) &&
                      Cmd2_BeginBufferRead(kBufferFirmware, length) &&
                      Usb_BulkReadChunked(data, length, kPiece16K);
    return done ? 1 : 0;
}

// The PTW5's entry.
int PTW5_VQ_FirmwareUpdate(const char* path) { return FirmwareUpdate(path); }

}  // namespace tolmarix::ptw5
