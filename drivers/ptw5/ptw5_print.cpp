/*
 * Puts print images into the device and prints them. A BMP file or a caller's record becomes a
 * working copy that StoreWorkingImage checks, lays on the canvas, resamples for some firmware and
 * packs, before StoreRom programs it into flash or StoreRam leaves it in device buffer 2.
 * PrintStoredImage later has the variant's preparation tell the device the geometry and, for the
 * ROM image, load the flash into buffer 1 ahead of the print request. Stores and prints share the
 * geometry pairs and print lines in Ptw5State, while the density sits in g_density.
 */
#include "drivers/ptw5/ptw5_print.h"

#include <cstdint>
#include <cstring>

#include "core/bmp_loader.h"
#include "core/connection_state.h"
#include "core/scan_image.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_sheet.h"
#include "drivers/rk220/rk220_print_image.h"
#include "drivers/shared/print_buffer_file.h"
#include "drivers/shared/print_image_buffer.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::ptw5 {
namespace {

// The ROM image must end before the firmware image in flash.
constexpr int32_t kRomAreaLines =
    static_cast<int32_t>((kFirmwareAddress - kRomPrintImageAddress) / kPrintLineBytes);
constexpr int32_t kGeometryLines = UINT16_MAX;  // request 0x96 tells lines in 16 bits
constexpr uint32_t kHeadMove = 2;
constexpr uint32_t kHeadStepPauseMs = 500;
constexpr uint32_t kDelayAfterPrint = 50;

// The printed image's geometry, and for the ROM image its flash loaded into the print buffer;
// the head move; the connection's print density. Firmware of another class than 2 and 3 keeps
// no geometry per image: it is told the print lines, which its stores resample every image to.
void PreparePtw5Print(Ptw5State& s, bool rom_image) {
    if (ServedFirmwareClass(s)) {
        const auto& pair = rom_image ? s.rom_geometry : s.ram_geometry;
        PTW5_SetPrintImageGeometry(rom_image ? 0 : 1, pair[0], pair[1]);
        // The read area below is sized from these lines: a ROM pair of 24 and 100 makes it load
        // 2400 bytes, exactly the stored raster.
        s.print_lines = static_cast<int32_t>(pair[1]);
    } else {
        PTW5_SetPrintLines(static_cast<uint32_t>(s.print_lines));
    }
    // The RAM image needs no load, as its store left it in buffer 2.
    if (rom_image) PTW5_SetPrintReadArea(static_cast<uint32_t>(s.print_lines));
    PTW5_SetTPHMove(kHeadMove);
    PTW5_SetTPHDensity(g_density);
}

int StoreRom(Ptw5State& s, const PrintHeadVariant& v, const uint8_t* raster, uint32_t lines) {
    const uint32_t n = lines * kPrintLineBytes;
    if (!Cmd2_SetFlashAddress(kRomPrintImageAddress) || !Cmd2_SetDataLength(n) ||
        !Cmd2_BeginBufferWrite(kBufferRomPrintImage, n))
        return TOLMARIX_DEVICE_ERROR;
    // A raster that did not arrive whole is not programmed over the stored one.
    if (!Usb_BulkWrite(raster, n)) return TOLMARIX_DEVICE_ERROR;
    // The answer is held until the end: the geometry requests that follow go out either way, and
    // their own results are not counted.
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
    // Unlike the ROM store, this one reads no geometry back; StorePrintRecord does so itself after
    // the store.
    if (v.tells_geometry) {
        s.ram_geometry = {kPrintLineBytes, lines};
        PTW5_SetPrintImageGeometry(1, kPrintLineBytes, lines);
    }
    return StatusOf(sent);
}

// The checks, the canvas, the packing and the area's requests for a loaded working image.
int StoreWorkingImage(Ptw5State& s, const PrintHeadVariant& v, PrintArea area, ScanImage& image) {
    const int32_t max_lines = area == PrintArea::Rom ? v.max_rom_lines : v.max_ram_lines;
    if ((image.bits != 1 && image.bits != 8) || image.width < 1 || image.height < 1 ||
        image.width > kPrintHeadDots || image.height > max_lines)
        return TOLMARIX_PRINT_IMAGE;

    // A variant that tells no geometry has the print lines follow the image before any resampling,
    // so a resample would keep the image's height.
    if (!v.tells_geometry) s.print_lines = image.height;
    const shared::PrintHeadShape head = PrintHeadFor(s, v, image);
    if (const int status = shared::PlaceOnPrintCanvas(&image, head); status != TOLMARIX_OK)
        return status;
    // Resampling takes only 8-bit data, so it sits after the canvas and before the packing to 1
    // bit. With 192 print lines a 100-row image becomes 192 rows here, which is why the height is
    // tested once more below.
    if (v.resamples_other_classes && !ServedFirmwareClass(s)) {
        if (const int status = PTW5_ResampleToPrintLines(&image, s); status != TOLMARIX_OK)
            return status;
        if (image.height > max_lines) return TOLMARIX_PRINT_IMAGE;
    }
    // Read after the resampling, so the transfer length and the told geometry match the rows in
    // the raster.
    const auto lines = static_cast<uint32_t>(image.height);
    if (const int status = shared::PackPrintImage(&image); status != TOLMARIX_OK) return status;
    return area == PrintArea::Rom ? StoreRom(s, v, image.data, lines)
                                  : StoreRam(s, v, image.data, lines);
}

}  // namespace

const PrintHeadVariant kPtw5PrintHead = {
    .max_rom_lines = kRomAreaLines,
    .max_ram_lines = kGeometryLines,
    .mirrored_by_class = true,
    .tells_geometry = true,
    .prepare_print = PreparePtw5Print,
    .head_bdelays = 1,
    .pause_before_print_ms = 0,
    .direction_checks_sheet = false,
    .delays_after_print = true,
    .resamples_other_classes = true,
};

int PTW5_ResampleToPrintLines(ScanImage* record, const Ptw5State& s) {
    return shared::ResamplePrintImage(record, s.print_lines);
}

shared::PrintHeadShape PrintHeadFor(const Ptw5State& s, const PrintHeadVariant& v,
                                   const ScanImage& image) {
    shared::PrintHeadShape head{.dots = kPrintHeadDots, .lines = 0, .mirrored = true, .column = 0};
    if (!v.mirrored_by_class) return head;
    head.mirrored = s.firmware_class == 3 && (s.firmware_subclass == 2 || s.firmware_subclass == 3);
    if (head.mirrored) {
        // Column x lands at 191 - x: the stored row's far end on the canvas's last column.
        const int64_t stride = ScanImageStride(image.width, image.bits);
        // A 1-bit row holds 8 pixels a byte, padding included: a stride of 16 gives 128 pixels and
        // column 64. For 8 bits a stride of 104 gives column 88, and a row longer than the head
        // gives a negative column, -8 for 200.
        const int64_t row_pixels = image.bits == 1 ? 8 * stride : stride;
        head.column = static_cast<int32_t>(kPrintHeadDots - row_pixels);
    }
    return head;
}

int PrintStoredImage(Ptw5State& s, const PrintHeadVariant& v, uint32_t image, uint32_t length,
                     std::optional<uint32_t> mode) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    const bool rom_image = image == 0;
    // Runs before the new mode is taken and reports nothing back, so a failed geometry or density
    // request does not stop the print.
    v.prepare_print(s, rom_image);
    // Kept in the state, so a later print without a mode repeats this one.
    if (mode) s.print_mode = *mode;

    const bool head_prepared = s.print_mode == 1;
    if (head_prepared) {
        for (int i = 0; i < v.head_bdelays; ++i) PTW5_KM_BDelay(0);
        PTW5_TPHMoveRaw();
        PlatformSleepMs(kHeadStepPauseMs);
    }
    if (v.pause_before_print_ms != 0) PlatformSleepMs(v.pause_before_print_ms);
    // With the PTW5's variant only the print without a mode asks for a sheet here. The head has
    // already been stepped by then, and the return skips the head-up request below.
    if (head_prepared && (!mode || v.direction_checks_sheet)) {
        uint32_t sheet = 0;
        if (ReadPaperPresent(sheet) != TOLMARIX_OK || sheet == 0) return TOLMARIX_NO_SHEET;
    }

    // Image 0 or 1 alone: another value would reach into the mode bit.
    const int printed = Cmd2_TphPrintEx(rom_image ? 0 : 1, length, s.print_mode);
    PTW5_TPHUp();
    if (v.delays_after_print) {
        PTW5_KM_HDelay(kDelayAfterPrint, s);
        PTW5_KM_BDelay(kDelayAfterPrint);
    }
    return StatusOf(printed);
}

int StorePrintImage(Ptw5State& s, const PrintHeadVariant& v, PrintArea area, const char* path) {
    shared::OwnedPrintRecord record;
    if (const int status = LoadBmp(&record.image, path); status != TOLMARIX_OK) return status;
    return StoreWorkingImage(s, v, area, record.image);
}

// The steps in StoreWorkingImage replace the data they are given, which is why the caller's record
// is copied first.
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
    // Any other status arose before the first request, so the device's geometry cannot have
    // changed.
    if (status == TOLMARIX_OK || status == TOLMARIX_DEVICE_ERROR) PTW5_ReadPrintImageGeometry(s);
    return status;
}

int PTW5_SetPrintReadArea(uint32_t lines) {
    return StatusOf(LoadFlash(kCommandSet2Buffers, kRomPrintImageAddress, kBufferRomPrintImage,
                              lines * kPrintLineBytes));
}

// The halving drops the remainder: 2 is sent as 1 and 2, 3 as 1 and 3.
int PTW5_SetTPHMove(uint32_t value) { return StatusOf(Cmd2_WriteTphMoveSpeed(value / 2, value)); }

int PTW5_SetTPHDensity(uint8_t density) {
    // g_density changes only once the device took the value, because PreparePtw5Print sends it
    // again for each print.
    if (Cmd2_WriteDensity(density) != 1) return 4;
    g_density = density;
    return 0;
}

int PTW5_TPHMoveRaw() { return StatusOf(Cmd2_TphMove()); }
int PTW5_TPHUp() { return StatusOf(Cmd2_TphUp()); }

int PTW5_SetPrintLines(uint32_t lines) {
    return PTW5_SetPrintImageGeometry(1, kPrintLineBytes, lines);
}
int PTW5_TPHDown() { return StatusOf(Cmd2_TphDown()); }

int PTW5_ReadRomImageLines(uint32_t& lines) {
    uint32_t bytes_per_line = 0, rom_lines = 0;
    if (Cmd2_ReadPrintImageInfo4(bytes_per_line, rom_lines) != 1) return 4;
    lines = rom_lines;
    return 0;
}

int PTW5_ReadTPHMoveSpeed(uint32_t& speed) {
    uint32_t first = 0, second = 0;
    if (Cmd2_ReadTphMoveSpeed(first, second) != 1) return 4;
    speed = first;
    return 0;
}

int PTW5_GetTPHDensity(uint8_t& density) {
    if (Cmd2_ReadDensity(density) != 1) return 4;
    g_density = density;
    return 0;
}

int PTW5_LoadBmp(ScanImage* record, const char* path) { return LoadBmp(record, path); }

int PTW5_WidenToPrintWidth(ScanImage* record, const Ptw5State& s) {
    // Tested here because PrintHeadFor reads the record's width and depth before the shared step
    // could refuse it.
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    return shared::PlaceOnPrintCanvas(record, PrintHeadFor(s, kPtw5PrintHead, *record));
}

int PTW5_RotateImage(int angle, ScanImage* record) {
    return shared::RotatePrintImage(angle, record);
}

int PTW5_AddTopMargin(ScanImage* record, int32_t rows) {
    return shared::PutBlankRowsInFront(record, rows);
}

int PTW5_SaveImageBmp(const char* path, const ScanImage* record) {
    return rk220::RK220_SaveImageBmp2(path, record);
}

int PTW5_SaveTPHImageBuffer(const ScanImage* record, Ptw5State& s) {
    return StorePrintRecord(s, kPtw5PrintHead, record);
}

// Answers 1 for success, unlike the stores, where 0 is success. The flash goes through buffer 2,
// so a RAM image held there is overwritten and has to be stored again before it is printed.
int PTW5_DumpPrintMemory(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet2Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRamPrintImage, true) == TOLMARIX_OK;
}

// Loads nothing first, so the file shows what the last ROM store or read-area request left in
// buffer 1.
int PTW5_DumpPrintArea(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet2Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRomPrintImage, false) == TOLMARIX_OK;
}

// The PTW5's entries.

int PTW5_SaveTPHImage0(const char* path) {
    return StorePrintImage(g_ptw5, kPtw5PrintHead, PrintArea::Rom, path);
}

int PTW5_SaveTPHImage1(const char* path) {
    return StorePrintImage(g_ptw5, kPtw5PrintHead, PrintArea::Ram, path);
}

// Without a mode the state's current one applies, and in mode 1 a missing sheet ends the print
// with 16.
int PTW5_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return PrintStoredImage(g_ptw5, kPtw5PrintHead, image, length, std::nullopt);
}

int PTW5_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t mode) {
    return PrintStoredImage(g_ptw5, kPtw5PrintHead, image, length, mode);
}

}  // namespace tolmarix::ptw5
