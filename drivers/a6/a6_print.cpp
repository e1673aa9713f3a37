/*
 * Fits the PTW5 family's print-head code to the A6. Storing and printing both run in the family's
 * functions, steered by one variant record and the driver's shared state; before a print the
 * family calls back into the preparation step here, which sends density, line count, buffer load
 * and head move. The remaining functions are image steps, single requests and dumps of the stored
 * images.
 */
#include "drivers/a6/a6_print.h"

#include <algorithm>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/shared/print_buffer_file.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::a6 {
namespace {

// At 24 bytes a line, 260 lines come to 6240 bytes for an image.
constexpr int32_t kMaxPrintLines = 260;
constexpr uint8_t kDensityLimit = 128;
constexpr uint32_t kMoveFirst = 2, kMoveSecond = 1;
constexpr uint32_t kPauseBeforePrintMs = 100;

// Density, the print lines, the ROM image's flash loaded into the print buffer and the head
// move, for either image: the device has only the size of the last store to go by.
void PrepareA6Print(ptw5::Ptw5State& s, bool) {
    // None of the four results is looked at: a density of 128 or more is refused, yet the requests
    // after it still go out.
    A6_SetTPHDensity(g_density);
    // One count serves both images, so a ROM print after storing a 100-line RAM image sends 100,
    // even if the ROM image has 260 lines.
    const auto lines = static_cast<uint32_t>(s.print_lines);
    A6_SetPrintLines(lines);
    ptw5::PTW5_SetPrintReadArea(lines);
    A6_SetTPHMove(kMoveFirst, kMoveSecond);
}

}  // namespace

const ptw5::PrintHeadVariant kA6PrintHead = {
    .max_rom_lines = kMaxPrintLines,
    .max_ram_lines = kMaxPrintLines,
    .mirrored_by_class = false,
    .tells_geometry = false,
    .prepare_print = PrepareA6Print,
    .head_bdelays = 2,
    .pause_before_print_ms = kPauseBeforePrintMs,
    .direction_checks_sheet = true,
    .delays_after_print = false,
};

// 127 is the highest density passed on; the refusal comes before the family's call, so the
// connection's density stays as it was.
int A6_SetTPHDensity(uint8_t density) {
    if (density >= kDensityLimit) return TOLMARIX_DEVICE_ERROR;
    return ptw5::PTW5_SetTPHDensity(density);
}

int A6_SetPrintLines(uint32_t lines) { return ptw5::PTW5_SetPrintLines(lines); }

int A6_SetTPHMove(uint32_t first, uint32_t second) {
    return ptw5::StatusOf(Cmd2_WriteTphMoveSpeed(first, second));
}

int A6_MirrorImage(ScanImage* record) {
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    // The mirror swaps whole bytes, which moves pixels correctly only when each byte is one pixel.
    if (record->bits != 8) return TOLMARIX_PRINT_IMAGE;
    // A negative width counts as 0, since converted directly it would become a huge row length.
    // Rows are reached without padding: at width 192, row 2 starts at byte 384.
    const size_t width = static_cast<size_t>(std::max(record->width, 0));
    for (int32_t y = 0; y < record->height; ++y) {
        uint8_t* row = record->data + width * static_cast<size_t>(y);
        // Done in place, so 1 2 3 becomes 3 2 1 and a second call restores the row.
        std::reverse(row, row + width);
    }
    return TOLMARIX_OK;
}

int A6_ResampleToPrintLines(ScanImage* record, const A6State& a) {
    return shared::StretchPrintImage(record, a.family.print_lines);
}

int A6_AddTopMargin(ScanImage* record, int32_t rows) { return ptw5::PTW5_AddTopMargin(record, rows); }
int A6_RotateImage(int angle, ScanImage* record) { return ptw5::PTW5_RotateImage(angle, record); }
int A6_SaveImageBmp(const char* path, const ScanImage* record) {
    return ptw5::PTW5_SaveImageBmp(path, record);
}

int A6_TPHDown() { return ptw5::PTW5_TPHDown(); }
int A6_ReadRomImageLines(uint32_t& lines) { return ptw5::PTW5_ReadRomImageLines(lines); }
int A6_ReadTPHMoveSpeed(uint32_t& speed) { return ptw5::PTW5_ReadTPHMoveSpeed(speed); }
int A6_GetTPHDensity(uint8_t& density) { return ptw5::PTW5_GetTPHDensity(density); }

// The last argument asks for the load from flash first, which replaces what the ROM image's buffer
// held.
int A6_DumpPrintMemory(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet2Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRomPrintImage, true);
}

int A6_DumpPrintArea(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet2Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRamPrintImage, false);
}

// The A6's entries.

int A6_SaveTPHImage0(const char* path) {
    return ptw5::StorePrintImage(g_a6.family, kA6PrintHead, ptw5::PrintArea::Rom, path);
}

int A6_SaveTPHImage1(const char* path) {
    return ptw5::StorePrintImage(g_a6.family, kA6PrintHead, ptw5::PrintArea::Ram, path);
}

// The empty optional means no direction was given, which a mode of 0 could not express.
int A6_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return ptw5::PrintStoredImage(g_a6.family, kA6PrintHead, image, length, std::nullopt);
}

int A6_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t mode) {
    return ptw5::PrintStoredImage(g_a6.family, kA6PrintHead, image, length, mode);
}

}  // namespace tolmarix::a6
