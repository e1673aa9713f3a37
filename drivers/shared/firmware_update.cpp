/*
 * Takes a firmware file from its path to the device's flash. Each update reads and parses the
 * whole file first, so an unusable one is refused before any request goes out. The ".frm" and
 * ".vqz" paths meet in WriteFirmwareImage, while ".rbn" saves the device's data area, merges it
 * and programs the whole flash. The variant supplies the requests that differ between command
 * sets, and its max_count caps the file size.
 */
#include "drivers/shared/firmware_update.h"

#include <algorithm>
#include <span>
#include <vector>

#include "device/command_set1.h"
#include "device/usb_link.h"
#include "drivers/shared/firmware_file.h"
#include "tolmarix.h"

namespace tolmarix::shared {

namespace {

// The image kinds are written through device buffer 0.
constexpr uint32_t kSelector = kBufferFirmware;

// The whole file, no larger than the variant's requests can carry.
bool ReadFile(const FirmwareUpdateVariant& variant, const char* path, std::vector<uint8_t>& file) {
    return ReadFirmwareFile(path, variant.buffers->max_count, file) == 1;
}

// The ".frm" sequence for a parsed image.
int WriteFirmwareImage(const FirmwareUpdateVariant& variant, const FirmwareImage& image) {
    const BufferRequests& set = *variant.buffers;
    const auto padded = static_cast<uint32_t>(image.bytes.size());
    // The chain stops at the first failure, so its order is the order on the wire. Only the first
    // request gets the unpadded size; a file of 1001 bytes announces 1001 there and 1004 in the
    // later ones. The checksum comes last because it confirms what was written.
    if (!Cmd1_SetFirmwareLength(image.size) || !Cmd1_SetFlashAddress(kFirmwareAddress) ||
        !set.begin_write(kSelector, padded) || !Usb_BulkWrite(image.bytes.data(), padded) ||
        !variant.set_data_length(padded) || !set.to_flash(kSelector, padded) ||
        !Cmd1_ReadFirmwareChecksum(image.check))
        return TOLMARIX_DEVICE_ERROR;
    Cmd1_FinishUpdate();  // the image is confirmed; the answer changes nothing
    return TOLMARIX_OK;
}

}  // namespace

int UpdateFirmware(const FirmwareUpdateVariant& variant, const char* path) {
    switch (FirmwareKindOf(path, variant.takes_vqz)) {
        case FirmwareFileKind::Frm: return UpdateFirmwareFrm(variant, path);
        case FirmwareFileKind::Vqz: return UpdateFirmwareVqz(variant, path);
        case FirmwareFileKind::Rbn: return UpdateFirmwareRbn(variant, path);
        case FirmwareFileKind::None: break;
    }
    return TOLMARIX_FIRMWARE_FILE;
}

int UpdateFirmwareFrm(const FirmwareUpdateVariant& variant, const char* path) {
    std::vector<uint8_t> file;
    if (!ReadFile(variant, path, file)) return TOLMARIX_FIRMWARE_FILE;
    const auto image = ParseFrmFile(file, variant.buffers->max_count);
    if (!image) return TOLMARIX_FIRMWARE_FILE;
    return WriteFirmwareImage(variant, *image);
}

int UpdateFirmwareVqz(const FirmwareUpdateVariant& variant, const char* path) {
    std::vector<uint8_t> file;
    if (!ReadFile(variant, path, file)) return TOLMARIX_FIRMWARE_FILE;
    const auto vqz = ParseVqzFile(file, variant.buffers->max_count);
    if (!vqz) return TOLMARIX_FIRMWARE_FILE;
    // The range is tested before the check word, so a damaged file with a version outside it
    // answers TOLMARIX_NOT_SUPPORTED, not TOLMARIX_FAILURE. With the default range of 0 to 0, only
    // version 0 passes.
    if (vqz->version < variant.vqz_first_version || vqz->version > variant.vqz_last_version)
        return TOLMARIX_NOT_SUPPORTED;
    if (!vqz->valid()) return TOLMARIX_FAILURE;
    return WriteFirmwareImage(variant, vqz->image);
}

int UpdateFirmwareRbn(const FirmwareUpdateVariant& variant, const char* path) {
    std::vector<uint8_t> file;
    if (!ReadFile(variant, path, file)) return TOLMARIX_FIRMWARE_FILE;
    auto image = ParseRbnFile(file, variant.buffers->max_count);
    if (!image) return TOLMARIX_FIRMWARE_FILE;
    file = {};

    // The device keeps its own data area: read it back and put it into the image.
    std::vector<uint8_t> area(kDataAreaBytes);
    if (!ReadFlashArea(variant, kDataAreaAddress, area)) return TOLMARIX_DEVICE_ERROR;
    // Reading the data area pointed the flash address at that area, so it must be set back to the
    // image's start before programming. ProgramWholeFlash does not set it itself.
    if (!Cmd1_SetFlashAddress(kFlashImageAddress)) return TOLMARIX_DEVICE_ERROR;
    // In bounds because ParseRbnFile refuses an image that ends before the data area does. This
    // replaces whatever the file held there with the device's own bytes.
    std::copy(area.begin(), area.end(), image->bytes.begin() + kDataAreaAddress);
    return ProgramWholeFlash(variant, image->bytes);
}

int ReadFlashArea(const FirmwareUpdateVariant& variant, uint32_t address, std::span<uint8_t> area) {
    const BufferRequests& set = *variant.buffers;
    const auto bytes = static_cast<uint32_t>(area.size());
    // Flash is reached in two steps, first into the device buffer and then over the pipe; if the
    // load fails, && skips the read, which would fetch stale buffer contents.
    return LoadFlash(set, address, kSelector, bytes) &&
           ReadDeviceBuffer(set, kSelector, area, variant.read_data_area);
}

int ProgramWholeFlash(const FirmwareUpdateVariant& variant, std::span<const uint8_t> image) {
    // The flash is erased only once the device holds the whole image.
    const BufferRequests& set = *variant.buffers;
    const auto padded = static_cast<uint32_t>(image.size());
    // A failed buffer write ends the chain with the erase unsent. The caller must have set the
    // flash address, and the image must already contain the data area, since the erase comes
    // before programming.
    if (!WriteDeviceBuffer(set, kSelector, image) || !Cmd1_EraseFlash() ||
        !set.to_flash(kSelector, padded))
        return TOLMARIX_DEVICE_ERROR;
    Cmd1_FinishUpdate();
    return TOLMARIX_OK;
}

}  // namespace tolmarix::shared
