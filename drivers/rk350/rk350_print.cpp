/*
 * Prints one of the two stored images and keeps the device's print density. A6_KM_TPHPrint runs
 * the print: it prepares the head and looks for a sheet, has LoadPrintImage send the geometry and
 * fill the print buffer, sends the move speeds, looks for the sheet again and only then sends the
 * print request. The geometry and speeds come from the Rk350State that the open sequence and the
 * image stores fill, so those must have run first. The density functions stand apart and share
 * g_density with the connection state.
 */
#include "drivers/rk350/rk350_print.h"

#include <cstdio>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_status.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {
namespace {

// Taken before the first request of a print, whatever its direction.
constexpr uint32_t kPrintPauseMs = 200;
constexpr uint32_t kHeadPauseMs = 200;
constexpr uint32_t kPrintBDelay = 50;
constexpr uint32_t kPreparedBDelay = 10;
constexpr uint32_t kForward = 1;

}  // namespace

// The head goes up before the results are compared, so a failed print raises it too. With a print
// result of 16 and a failed head-up the answer is 16; with 0 and a failed head-up it is the
// head-up's code.
int RaiseHeadAfter(int result) {
    const int up = VQ_TPHUp();
    return result != TOLMARIX_OK ? result : up;
}

int CheckSheet() {
    uint32_t sensors = 0;
    if (RK350_ReadPaperSensors(&sensors) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    // One sensor bit is enough to count as a sheet; the separate bits are not told apart.
    return sensors != 0 ? TOLMARIX_OK : TOLMARIX_NO_SHEET;
}

int LoadPrintImage(uint32_t image, Rk350State& s) {
    const PrintImageGeometry& g = s.print_geometry;
    const bool rom = image == 0;
    const int32_t bytes_per_line = rom ? g.rom_bytes_per_line : g.ram_bytes_per_line;
    const int32_t lines = rom ? g.rom_lines : g.ram_lines;
    // Must be set before RK350_PreparePrintArea, which multiplies it by the lines: 24 bytes per
    // line and 100 lines load 2400 bytes. It keeps the new value even when the geometry request
    // fails.
    s.print_area_bytes_per_line = bytes_per_line;
    if (RK350_SetPrintImageInfo(rom ? 0 : 1, static_cast<uint32_t>(bytes_per_line),
                                static_cast<uint32_t>(lines)) != TOLMARIX_OK)
        return TOLMARIX_DEVICE_ERROR;
    return RK350_PreparePrintArea(static_cast<uint32_t>(lines), s);
}

void LogNoPaper(const Rk350State& s) {
    if (s.log != 0) std::printf("A6_KM_TPHPrint : No Paper.\n");
}

int RK350_PrepareHead(uint8_t flag) {
    RK350_Command192(flag != 0 ? kPreparedBDelay : 0);
    // The result is kept across the pause, so the head gets its 200 ms after a failed request as
    // well.
    const int moved = Cmd1_TphMove() ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
    PlatformSleepMs(kHeadPauseMs);
    return moved;
}

int RK350_PreparePrintArea(uint32_t lines, const Rk350State& s) {
    const uint32_t bytes = static_cast<uint32_t>(s.print_area_bytes_per_line) * lines;
    return LoadFlash(kCommandSet1Buffers, kRomPrintImageAddress, kBufferRomPrintImage, bytes)
               ? TOLMARIX_OK
               : TOLMARIX_DEVICE_ERROR;
}

int A6_KM_TPHPrint(uint32_t image, uint32_t length, uint32_t direction, Rk350State& s) {
    PlatformSleepMs(kPrintPauseMs);
    // Direction 0 skips the head preparation and both sheet checks, but the head is still raised
    // at the end.
    const bool checked = direction != 0;
    if (checked) {
        if (RK350_PrepareHead(0) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
        const int sheet = CheckSheet();
        if (sheet == TOLMARIX_DEVICE_ERROR) return sheet;
        if (sheet == TOLMARIX_NO_SHEET) {
            LogNoPaper(s);
            return RaiseHeadAfter(sheet);
        }
    }
    if (LoadPrintImage(image, s) != TOLMARIX_OK) return RaiseHeadAfter(TOLMARIX_DEVICE_ERROR);
    if (RK350_SendTPHMoveSpeed(static_cast<uint32_t>(s.head_move_speed[0]),
                               static_cast<uint32_t>(s.head_move_speed[1])) != TOLMARIX_OK)
        return RaiseHeadAfter(TOLMARIX_DEVICE_ERROR);
    // Loading the image takes several requests, during which the sheet may have been pulled out,
    // so it is looked for again right before the print request.
    if (checked) {
        if (const int sheet = CheckSheet(); sheet != TOLMARIX_OK) return RaiseHeadAfter(sheet);
    }
    // The image and the direction each keep to their own bits of wValue.
    const int printed = Cmd1_TphPrintDir(image & 0x7F, length, direction & 1)
                            ? TOLMARIX_OK
                            : TOLMARIX_DEVICE_ERROR;
    // Sent after a failed print request too. Its answer is dropped, so the caller gets the print's
    // own result.
    RK350_Command192(kPrintBDelay);
    return RaiseHeadAfter(printed);
}

int RK350_ResetHead() {
    Cmd1_WriteBDelay(0);
    return FromCommand(Cmd1_TphMove());
}

int RK350_SetDensity(uint8_t density) {
    if (Cmd1_WriteDensity(density) != 1) return TOLMARIX_DEVICE_ERROR;
    g_density = density;
    return TOLMARIX_OK;
}

int RK350_GetDensity(uint8_t* density) {
    // Tested before the request, so a null pointer answers 8 with nothing sent and g_density
    // unchanged.
    if (density == nullptr) return TOLMARIX_OUT_OF_RANGE;
    uint8_t byte = 0;
    if (Cmd1_ReadDensity(byte) != 1) return TOLMARIX_DEVICE_ERROR;
    g_density = byte;
    *density = byte;
    return TOLMARIX_OK;
}

int RK350_VQ_SetDensity(uint32_t density) {
    // The scanner test comes first: a density of 200 with the scanner off answers 6, not 8. Past
    // the range test the value fits in a byte, so the cast below loses nothing.
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (density > kMaxDensity) return TOLMARIX_OUT_OF_RANGE;
    return RK350_SetDensity(static_cast<uint8_t>(density));
}

int RK350_VQ_GetDensity(uint8_t* density) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return RK350_GetDensity(density);
}

// The RK350's entries.
int RK350_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return A6_KM_TPHPrint(image, length, kForward);
}

int RK350_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction) {
    return A6_KM_TPHPrint(image, length, direction);
}

}  // namespace tolmarix::rk350
