// Firmware updates from ".frm", ".vqz" and ".rbn" files, written once for every driver of the
// family tree that takes them: each driver describes its variant (its command set's buffer
// requests, how it reads the data area back, which files it takes) and its named operations call
// these with it.
#pragma once

#include <cstdint>
#include <span>

#include "device/device_memory.h"

namespace tolmarix::shared {

struct FirmwareUpdateVariant {
    const BufferRequests* buffers;       // the count/selector split of the command set
    int (*set_data_length)(uint32_t);    // request 0xB1 of the command set
    PipeRead read_data_area;             // the one read of the data area before a ".rbn" image
    bool takes_vqz = false;              // ".vqz" files, with the version words accepted:
    uint32_t vqz_first_version = 0;
    uint32_t vqz_last_version = 0;
};

// The update the path names (".frm" before ".vqz" before ".rbn", by substring); 9 when it names
// none, else the update's answer.
int UpdateFirmware(const FirmwareUpdateVariant& variant, const char* path);

// The image at the firmware address: request 0xC1 with the file's size, 0x91, the padded image
// into buffer 0, 0xB1 and 0x97 with the padded size, then IN 0xC2 with the XOR word, which the
// device must confirm, and 0x98. 0; 9 when the file does not open or is unusable (empty, or
// larger than the requests can carry), nothing sent; 4 when a request fails or the device does
// not confirm the image.
int UpdateFirmwareFrm(const FirmwareUpdateVariant& variant, const char* path);

// A ".vqz" file: 9 as for ".frm" and for a file without payload before its trailer; 7 when the
// version word lies outside the driver's range; 99 when the check word does not match; then the
// payload as a ".frm" image. Both tests come before anything is sent.
int UpdateFirmwareVqz(const FirmwareUpdateVariant& variant, const char* path);

// A whole flash image: the device's data area is read back (confirmed by the buffer checksum, up
// to five tries) and copied into the image, the image written to buffer 0 (the same way), the
// flash erased and programmed from address 0, then 0x98. 0; 9 when the file does not open or the
// image does not reach the end of the data area, nothing sent; 4 when a request or transfer
// fails or the tries are used up.
int UpdateFirmwareRbn(const FirmwareUpdateVariant& variant, const char* path);

// The steps of a whole-image update by themselves, through device buffer 0.
// `area.size()` bytes of flash at `address` read back, confirmed by the buffer checksum (up to
// five tries): 1, or 0 when a request or transfer failed or the tries were used up.
int ReadFlashArea(const FirmwareUpdateVariant& variant, uint32_t address, std::span<uint8_t> area);
// After request 0x91 with 0: the image written to the buffer (confirmed the same way), the flash
// erased and programmed from it, then 0x98. 0, or 4 when a request or transfer failed.
int ProgramWholeFlash(const FirmwareUpdateVariant& variant, std::span<const uint8_t> image);

}  // namespace tolmarix::shared
