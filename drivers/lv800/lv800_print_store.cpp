/*
 * Converts a BMP file in host memory and sends its raster to the device, for flash or for RAM.
 * Conversion comes before the first transfer, so an unusable file leaves the stored image as it
 * was. The raster is a view into the record's data, so the local owner has to outlive the send.
 * Geometry is recorded after the send, as a later print takes the byte count to load from it.
 */
#include "drivers/lv800/lv800_print_store.h"

#include <cstdlib>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/lv800/lv800_open.h"
#include "drivers/lv800/lv800_print_image.h"
#include "drivers/lv800/lv800_requests.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {
namespace {

constexpr int kSends = 2;
constexpr uint32_t kStorePauseMs = 200;

std::span<const uint8_t> Raster(const ScanImage& image) {
    // Holds only for a packed record, where 100 lines are 2400 bytes; widening the height first
    // keeps the product from overflowing 32 bits.
    return {image.data, static_cast<size_t>(image.height) * kPrintLineBytes};
}

// The stored image's geometry in the state and the device (whatever the device answers).
void KeepGeometry(uint32_t image, uint32_t lines, Lv800State& s) {
    s.print_images[image] = {kPrintLineBytes, lines};
    LV800_SetPrintImageGeometry(image, kPrintLineBytes, lines, s);
}

}  // namespace

// Frees the data but not the record, which is a local of the store function; the pointer is read
// at scope end, after the steps have replaced the buffer.
void FreeImageData::operator()(ScanImage* image) const { std::free(image->data); }

PrintImageSent SendPrintImage(uint32_t image, std::span<const uint8_t> raster) {
    const auto n = static_cast<uint32_t>(raster.size());
    int sent = 0;
    for (int i = 0; i < kSends; ++i) {
        // The && chain keeps the order address, length, announcement and stops at the first
        // refusal.
        const bool announced =
            image == 0 ? Cmd2_SetFlashAddress(kRomPrintImageAddress) && Cmd2_SetDataLength(n) &&
                             Cmd2_BeginBufferWrite(kBufferRomPrintImage, n)
                       : Cmd2_BeginBufferWrite(kBufferRamPrintImage, n) == 1;
        if (!announced) return PrintImageSent::RequestFailed;
        sent = Usb_BulkWrite(raster.data(), n);
    }
    return sent ? PrintImageSent::Sent : PrintImageSent::LastTransferFailed;
}

int LV800_SaveTPHImage0(const char* path, Lv800State& s) {
    // Zeroed so that a load failing before it sets any data leaves a null pointer to free, and
    // declared before its owner so that it is destroyed after it.
    ScanImage image{};
    const ImageDataOwner owner(&image);
    if (const int status = PreparePrintImage(&image, path)) return status;
    const auto raster = Raster(image);
    if (SendPrintImage(0, raster) != PrintImageSent::Sent) return TOLMARIX_DEVICE_ERROR;
    const int programmed =
        Cmd2_BufferToFlash(kBufferRomPrintImage, static_cast<uint32_t>(raster.size()));
    KeepGeometry(0, static_cast<uint32_t>(image.height), s);
    return programmed ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int LV800_VQ_TPHDownloadPrint(const char* path, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_TPHDownloadPrint")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    PlatformSleepMs(kStorePauseMs);
    return LV800_SaveTPHImage1(path, s);
}

int LV800_SaveTPHImage1(const char* path, Lv800State& s) {
    ScanImage image{};
    const ImageDataOwner owner(&image);
    if (const int status = PreparePrintImage(&image, path)) return status;
    const PrintImageSent sent = SendPrintImage(1, Raster(image));
    if (sent == PrintImageSent::RequestFailed) return TOLMARIX_DEVICE_ERROR;
    KeepGeometry(1, static_cast<uint32_t>(image.height), s);
    return sent == PrintImageSent::Sent ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int LV800_StorePrintImage(const char* path, int index, Lv800State& s) {
    const int status = index == 0 ? LV800_SaveTPHImage0(path, s) : LV800_VQ_TPHDownloadPrint(path, s);
    // Scanner off (6) and a wrong depth (12), for example, both come out as 4.
    return status == TOLMARIX_OK ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

}  // namespace tolmarix::lv800
