// Storing the PTW5 family's print images.
#include <cstdint>

#include "api/bmp_loader.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/ptw5/ptw5_print_head.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/rk220/print_image_buffer.h"

namespace tolmarix::ptw5 {
namespace {

int StoreRom(Ptw5State& s, const PrintHeadVariant& v, const uint8_t* raster, uint32_t lines) {
    const uint32_t n = lines * kPrintLineBytes;
    if (!Cmd2_SetFlashAddress(kRomPrintImageAddress) || !Cmd2_SetDataLength(n) ||
        !Cmd2_BeginBufferWrite(kBufferRomPrintImage, n))
        return TOLMARIX_DEVICE_ERROR;
    // A raster that did not arrive whole is not programmed over the stored one.
    if (!Usb_BulkWrite(raster, n)) return TOLMARIX_DEVICE_ERROR;
    const int programmed = Cmd2_BufferToFlash(kBufferRomPrintImage, n);
    if (v.tells_geometry) {
        s.rom_geometry = {kPrintLineBytes, lines};
        PTW5_SetPrintImageGeometry(0, kPrintLineBytes, lines);
        PTW5_ReadPrintImageGeometry(s);
    }
    return StatusOf(programmed);
}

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

}  // namespace

int StorePrintImage(Ptw5State& s, const PrintHeadVariant& v, PrintArea area, const char* path) {
    rk220::OwnedPrintRecord record;
    ScanImage& image = record.image;
    if (const int status = LoadBmp(&image, path); status != TOLMARIX_OK) return status;
    const int32_t max_lines = area == PrintArea::Rom ? v.max_rom_lines : v.max_ram_lines;
    if (image.width > kPrintHeadDots || image.height > max_lines) return TOLMARIX_PRINT_IMAGE;

    const auto lines = static_cast<uint32_t>(image.height);
    if (!v.tells_geometry) s.print_lines = image.height;
    const rk220::PrintHeadShape head = PrintHeadFor(s, v, image);
    if (const int status = rk220::PlaceOnPrintCanvas(&image, head); status != TOLMARIX_OK)
        return status;
    if (const int status = rk220::PackPrintImage(&image); status != TOLMARIX_OK) return status;
    return area == PrintArea::Rom ? StoreRom(s, v, image.data, lines)
                                  : StoreRam(s, v, image.data, lines);
}

}  // namespace tolmarix::ptw5
