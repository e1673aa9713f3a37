// The RK220K's thermal print head: the stores of a print image, the print and the head move.
#include "drivers/rk220k/rk220k_print_head.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "core/connection_state.h"
#include "core/scan_image.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_settings.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/rk220k_status.h"
#include "drivers/shared/print_buffer_file.h"
#include "drivers/shared/print_image.h"
#include "drivers/shared/print_image_buffer.h"

namespace tolmarix::rk220k {
namespace {

constexpr uint32_t kFlipValue = 128;
constexpr uint32_t kPackMode = 1;
constexpr int kPasses = 2;                   // each image goes to the device twice
constexpr uint32_t kRamImageLineBytes = 24;  // what the unused RAM store counts a line as
constexpr uint32_t kHeadMoveBDelay = 10;

using Pictures = std::array<const char*, 4>;
constexpr Pictures kRomPictures = {"rom_a.bmp", "rom_b.bmp", "rom_c.bmp", "rom_d.bmp"};
constexpr Pictures kRamPictures = {"ram_a.bmp", "ram_b.bmp", "ram_c.bmp", "ram_d.bmp"};

// A debug picture of a preparation step; one that cannot be written is skipped.
void Picture(const char* name, const ScanImage& record) { RK220K_SaveImageBmp2(name, &record); }

// The file on the head's canvas at the column offset, packed, a picture after each step.
int PrepareFile(const char* path, const Pictures& pictures, ScanImage& image) {
    if (const int status = RK220K_LoadPrintBmp(&image, path); status != TOLMARIX_OK)
        return status;
    Picture(pictures[0], image);
    // Lines past the print area would reach the firmware in the flash.
    if (image.bits > 8 || image.height > kMostPrintLines) return TOLMARIX_PRINT_IMAGE;
    if (const int status = RK220K_FlipTo8Bit(kFlipValue, &image); status != TOLMARIX_OK)
        return status;
    Picture(pictures[1], image);
    g_rk220k.print_column_offset = 0;
    if (const int status = RK220K_PlaceOn1728Canvas(&image, g_rk220k.print_column_offset);
        status != TOLMARIX_OK)
        return status;
    Picture(pictures[2], image);
    if (const int status = RK220K_PackImageTo1Bit(kPackMode, &image); status != TOLMARIX_OK)
        return status;
    Picture(pictures[3], image);
    return TOLMARIX_OK;
}

// The packed raster of a prepared record: its lines at the packed line length.
std::span<const uint8_t> Raster(const ScanImage& image) {
    const auto bytes = ScanImageBytes(image.width, 1, image.height);
    return {image.data, bytes ? static_cast<size_t>(*bytes) : 0};
}

bool SendBytes(std::span<const uint8_t> bytes) {
    return Usb_BulkWrite(bytes.data(), static_cast<uint32_t>(bytes.size())) == 1;
}

// Twice the flash address, the length and the buffer write with the raster; the buffer then
// holds the last pass's raster, which is programmed only when it arrived whole.
int SendRomImage(std::span<const uint8_t> raster) {
    const auto n = static_cast<uint32_t>(raster.size());
    bool arrived = false;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (Cmd1_SetFlashAddress(kRomPrintImageAddress) != 1 || Cmd1_SetDataLength(n) != 1 ||
            Cmd1_BeginBufferWrite(kBufferRomPrintImage, n) != 1)
            return TOLMARIX_DEVICE_ERROR;
        arrived = SendBytes(raster);
    }
    if (!arrived || Cmd1_BufferToFlash(kBufferRomPrintImage, n) != 1) return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

// Twice the buffer write with the raster: nothing when an announcement failed, else whether the
// last pass's raster arrived.
std::optional<bool> SendRamImage(std::span<const uint8_t> raster) {
    bool arrived = false;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (Cmd1_BeginBufferWrite(kBufferRamPrintImage, static_cast<uint32_t>(raster.size())) != 1)
            return std::nullopt;
        arrived = SendBytes(raster);
    }
    return arrived;
}

enum class Area { Rom, Ram };

// The file prepared and sent to the area, its geometry kept and sent with request 0x96: for the
// ROM image once it is programmed (the request then decides), for the RAM image once its
// announcements went out (the last transfer decides).
int StoreFile(const char* path, Area area) {
    shared::OwnedPrintRecord record;
    const bool rom = area == Area::Rom;
    if (const int status = PrepareFile(path, rom ? kRomPictures : kRamPictures, record.image);
        status != TOLMARIX_OK)
        return status;
    Rk220kState& s = g_rk220k;
    const auto lines = static_cast<uint32_t>(record.image.height);
    s.print_bpl = kHeadLineBytes;
    const std::span<const uint8_t> raster = Raster(record.image);
    if (rom) {
        if (const int status = SendRomImage(raster); status != TOLMARIX_OK) return status;
        s.rom_image_info = {kHeadLineBytes, lines};
        return RK220K_SetPrintImageInfo(kRomImageArea, kHeadLineBytes, lines);
    }
    const std::optional<bool> arrived = SendRamImage(raster);
    if (!arrived) return TOLMARIX_DEVICE_ERROR;
    s.ram_image_info = {kHeadLineBytes, lines};
    RK220K_SetPrintImageInfo(kRamImageArea, kHeadLineBytes, lines);
    return *arrived ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

// 0 with a sheet at the paper sensors, 16 without, 4 when they cannot be read.
int SheetCheck() {
    uint32_t sensors = 0;
    if (RK220K_ReadPaperSensors(&sensors) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    return sensors != 0 ? TOLMARIX_OK : TOLMARIX_NO_SHEET;
}

}  // namespace

// Area 0 stores the ROM image, any other the RAM image (which needs the scanner on and the motor
// still).
int RK220K_VQ_TPHSaveData(const char* path, uint32_t area) {
    return area == 0 ? RK220K_SaveTPHDataROM(path) : RK220K_SaveTPHDataRAMChecked(path);
}

int RK220K_VQ_TPHPrint(uint32_t image, int32_t length) {
    return RK220K_PrintStoredImage(image, static_cast<uint32_t>(PrintLengthToSteps(length)));
}

// No scanner test. 16 without a sheet; a status that cannot be read answers 4; the delay's
// answer does not count.
int RK220K_VQ_TPHMove() {
    PlatformSleepMs(kHeadMovePauseMs);
    uint32_t present = 0;
    if (RK220K_IsPaper(&present) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    if (present == 0) return TOLMARIX_NO_SHEET;
    RK220K_KM_BDelay(kHeadMoveBDelay);
    return FromCommand(Cmd1_TphMove());
}

int RK220K_ReadPrintImageInfo() {
    return FromCommand(Cmd1_ReadPrintImageInfo(g_rk220k.rom_image_info, g_rk220k.ram_image_info));
}

int RK220K_SetPrintImageInfo(uint32_t area, uint32_t bytes_per_line, uint32_t lines) {
    return FromCommand(Cmd1_WritePrintImageInfo(static_cast<uint16_t>(area == kRomImageArea ? 0 : 1),
                                                static_cast<uint16_t>(bytes_per_line),
                                                static_cast<uint16_t>(lines)));
}

int32_t PrintLengthToSteps(int32_t length) {
    struct Range {
        int32_t from;
        double divisor;
    };
    constexpr Range kRanges[] = {{1900, 2.6}, {1500, 2.5}, {1100, 2.4}, {900, 2.3},
                                 {700, 2.2},  {500, 2.1},  {300, 2.0},  {200, 1.5}};
    const double l = length;
    for (const Range& r : kRanges)
        if (length >= r.from) return static_cast<int32_t>(l - l / r.divisor);
    return 0;
}

int RK220K_SaveTPHDataROM(const char* path) { return StoreFile(path, Area::Rom); }

int RK220K_SaveTPHDataRAM(const char* path) { return StoreFile(path, Area::Ram); }

int RK220K_SaveTPHDataRAMChecked(const char* path) {
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_MOTOR_RUNNING;
    PlatformSleepMs(kRamStorePauseMs);
    return RK220K_SaveTPHDataRAM(path);
}

int RK220K_SetPrintArea(uint32_t lines) {
    const uint32_t bytes = g_rk220k.print_stride * lines;
    return LoadFlash(kCommandSet1Buffers, kRomPrintImageAddress, kBufferRomPrintImage, bytes)
               ? TOLMARIX_OK
               : TOLMARIX_DEVICE_ERROR;
}

int RK220K_PrintStoredImage(uint32_t image, uint32_t steps) {
    PlatformSleepMs(kPrintPauseMs);
    if (const int moved = RK220K_VQ_TPHMove(); moved != TOLMARIX_OK) return moved;
    PlatformSleepMs(kSheetPauseMs);
    if (const int sheet = SheetCheck(); sheet != TOLMARIX_OK) return sheet;

    Rk220kState& s = g_rk220k;
    const bool rom = image == 0;
    const PrintGeometry g = rom ? s.rom_image_info : s.ram_image_info;
    s.print_stride = g[0];
    // The RAM image's print area too is loaded from the flash, at the RAM image's size.
    if (RK220K_SetPrintImageInfo(rom ? kRomImageArea : kRamImageArea, g[0], g[1]) !=
            TOLMARIX_OK ||
        RK220K_SetPrintArea(g[1]) != TOLMARIX_OK ||
        RK220K_SetTPHMoveSpeed(s.tph_move_speed[0]) != TOLMARIX_OK)
        return TOLMARIX_DEVICE_ERROR;
    if (const int sheet = SheetCheck(); sheet != TOLMARIX_OK) return sheet;

    // The image value and the steps each travel in 16 bits.
    const bool printed = Cmd1_TphPrint(image & 0xFFFF, steps & 0xFFFF) == 1;
    const int up = VQ_TPHUp();
    return printed ? up : TOLMARIX_DEVICE_ERROR;
}

int RK220K_StoreTPHImageRAM(const char* path) {
    shared::OwnedPrintRecord record;
    ScanImage& image = record.image;
    if (const int status = RK220K_LoadPrintBmp(&image, path); status != TOLMARIX_OK)
        return status;
    if (image.bits > 8) return TOLMARIX_PRINT_IMAGE;
    if (const int status = RK220K_FlipTo8Bit(kFlipValue, &image); status != TOLMARIX_OK)
        return status;
    if (const int status = RK220K_PackImageTo1Bit(kPackMode, &image); status != TOLMARIX_OK)
        return status;
    const std::span<const uint8_t> raster = Raster(image);
    const auto lines = static_cast<uint32_t>(image.height);
    // Lines of 24 bytes, no more than the packed raster holds.
    const auto n = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{lines} * kRamImageLineBytes, raster.size()));
    if (Cmd1_BeginBufferWrite(kBufferRamPrintImage, n) != 1 || !SendBytes(raster.first(n)))
        return TOLMARIX_DEVICE_ERROR;
    Rk220kState& s = g_rk220k;
    s.ram_image_info = {static_cast<uint32_t>(shared::PackedLineBytes(image.width)), lines};
    return RK220K_SetPrintImageInfo(kRomImageArea, s.rom_image_info[0], s.rom_image_info[1]);
}

int RK220K_TPHUp() { return FromCommand(Cmd1_TphUp()); }
int RK220K_TPHDown() { return FromCommand(Cmd1_TphDown()); }

int RK220K_TPHMoveRaw() {
    RK220K_KM_BDelay(0);
    return FromCommand(Cmd1_TphMove());
}

int RK220K_SetDensity(uint8_t density) {
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    if (density > kMaxDensity) return TOLMARIX_OUT_OF_RANGE;
    if (Cmd1_WriteDensity(density) != 1) return TOLMARIX_DEVICE_ERROR;
    g_density = density;
    return TOLMARIX_OK;
}

int RK220K_GetDensity(uint8_t* density) {
    if (g_scannerOn == 0) return TOLMARIX_SCANNER_OFF;
    uint8_t value = 0;
    if (Cmd1_ReadDensity(value) != 1) return TOLMARIX_DEVICE_ERROR;
    *density = value;
    g_density = value;
    return TOLMARIX_OK;
}

int RK220K_ReadTphMoveSpeed(uint32_t* speed) {
    uint32_t second = 0;
    return RK220K_ReadTphMoveSpeedPair(speed, &second);
}

int RK220K_ReadTphMoveSpeedPair(uint32_t* speed, uint32_t* speed2) {
    uint32_t a = 0, b = 0;
    if (Cmd1_ReadTphMoveSpeed(a, b) != 1) return TOLMARIX_DEVICE_ERROR;
    *speed = a;
    *speed2 = b;
    return TOLMARIX_OK;
}

int RK220K_ReadTPHFlashToFile(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet1Buffers, Usb_BulkRead, path, lines,
                                        kBufferRomPrintImage, true);
}

int RK220K_ReadTPHDataToFile(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet1Buffers, Usb_BulkRead, path, lines,
                                        kBufferRomPrintImage, false);
}

}  // namespace tolmarix::rk220k
