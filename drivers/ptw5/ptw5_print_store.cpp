// Storing the PTW5 family's print images.
#include <cstdint>
#include <cstring>

#include "core/bmp_loader.h"
#include "core/scan_image.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/ptw5/ptw5_print_head.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/shared/print_image_buffer.h"

namespace tolmarix::ptw5 {
namespace {

// Sends the raster to the device's buffer and then has it programmed into flash. Address, length
// and the opening of the buffer go first, and a failure there ends the store before any raster
// bytes are sent.
int StoreRom(Ptw5State& s, const PrintHeadVariant& v, const uint8_t* raster, uint32_t lines) {
    const uint32_t n = lines * kPrintLineBytes;
    if (!Cmd2_SetFlashAddress(kRomPrintImageAddress) || !Cmd2_SetDataLength(n) ||
        !Cmd2_BeginBufferWrite(kBufferRomPrintImage, n))
        return TOLMARIX_DEVICE_ERROR;
    // A raster that did not arrive whole is not programmed over the stored one.
    if (!Usb_BulkWrite(raster, n)) return TOLMARIX_DEVICE_ERROR;
    // The outcome is kept until the geometry has been told, and it alone decides the status
    // returned.
    const int programmed = Cmd2_BufferToFlash(kBufferRomPrintImage, n);
    if (v.tells_geometry) {
        s.rom_geometry = {kPrintLineBytes, lines};
        PTW5_SetPrintImageGeometry(0, kPrintLineBytes, lines);
        // Replaces the geometry set two lines up with the device's own figures; if this read
        // fails, the values set here stand.
        PTW5_ReadPrintImageGeometry(s);
    }
    return StatusOf(programmed);
}

// Buffer only: no flash address, length or programming step as in StoreRom.
int StoreRam(Ptw5State& s, const PrintHeadVariant& v, const uint8_t* raster, uint32_t lines) {
    const uint32_t n = lines * kPrintLineBytes;
    if (!Cmd2_BeginBufferWrite(kBufferRamPrintImage, n)) return TOLMARIX_DEVICE_ERROR;
    const int sent = Usb_BulkWrite(raster, n);
    if (v.tells_geometry) {
        s.ram_geometry = {kPrintLineBytes, lines};
        PTW5_SetPrintImageGeometry(1, kPrintLineBytes, lines);
    }
    return StatusOf(sent);
}

// The checks, the canvas, the packing and the area's requests for a loaded working image.
int StoreWorkingImage(Ptw5State& s, const PrintHeadVariant& v, PrintArea area, ScanImage& image) {
    // Each area has its own line limit, and the height is tested before anything is sent.
    const int32_t max_lines = area == PrintArea::Rom ? v.max_rom_lines : v.max_ram_lines;
    if ((image.bits != 1 && image.bits != 8) || image.width < 1 || image.height < 1 ||
        image.width > kPrintHeadDots || image.height > max_lines)
        return TOLMARIX_PRINT_IMAGE;

    // Set before the head shape is worked out and before resampling, both of which are given the
    // state.
    if (!v.tells_geometry) s.print_lines = image.height;
    const shared::PrintHeadShape head = PrintHeadFor(s, v, image);
    if (const int status = shared::PlaceOnPrintCanvas(&image, head); status != TOLMARIX_OK)
        return status;
    if (v.resamples_other_classes && !ServedFirmwareClass(s)) {
        if (const int status = PTW5_ResampleToPrintLines(&image, s); status != TOLMARIX_OK)
            return status;
        // Tested again because resampling can change the height that passed the first check.
        if (image.height > max_lines) return TOLMARIX_PRINT_IMAGE;
    }
    // Taken after resampling, so the byte count and the geometry describe the raster really sent.
    const auto lines = static_cast<uint32_t>(image.height);
    if (const int status = shared::PackPrintImage(&image); status != TOLMARIX_OK) return status;
    return area == PrintArea::Rom ? StoreRom(s, v, image.data, lines)
                                  : StoreRam(s, v, image.data, lines);
}

}  // namespace

int StorePrintImage(Ptw5State& s, const PrintHeadVariant& v, PrintArea area, const char* path) {
    shared::OwnedPrintRecord record;
    if (const int status = LoadBmp(&record.image, path); status != TOLMARIX_OK) return status;
    return StoreWorkingImage(s, v, area, record.image);
}

// The canvas, resampling and packing steps rewrite their image in place, so the record is copied
// first. Sizes that ScanImageBytes does not accept within kPrintImageLimit are refused before
// allocation.
int StorePrintRecord(Ptw5State& s, const PrintHeadVariant& v, const ScanImage* image) {
    if (image == nullptr || image->data == nullptr) return TOLMARIX_PRINT_IMAGE;
    const auto bytes =
        ScanImageBytes(image->width, image->bits, image->height, shared::kPrintImageLimit);
    if (!bytes) return TOLMARIX_PRINT_IMAGE;
    shared::OwnedPrintRecord copy;
    shared::PrintBuffer data = shared::AllocatePrintBuffer(*bytes, 0);
    if (!data) return TOLMARIX_PRINT_IMAGE;
    std::memcpy(data.get(), image->data, static_cast<size_t>(*bytes));
    shared::ReplaceRecordData(copy.image, std::move(data), image->width, image->height, image->bits);
    const int status = StoreWorkingImage(s, v, PrintArea::Ram, copy.image);
    // StoreRam may have changed the state's RAM geometry even when the transfer failed, so both
    // outcomes are followed by a read of what the device holds. That read's own result does not
    // alter the status.
    if (status == TOLMARIX_OK || status == TOLMARIX_DEVICE_ERROR) PTW5_ReadPrintImageGeometry(s);
    return status;
}

}  // namespace tolmarix::ptw5
