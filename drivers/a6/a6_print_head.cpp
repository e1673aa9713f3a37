#include "drivers/a6/a6_print_head.h"

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "drivers/ptw5/ptw5_print_requests.h"
#include "drivers/ptw5/ptw5_requests.h"

namespace tolmarix::a6 {
namespace {

constexpr int32_t kMaxPrintLines = 260;
constexpr uint8_t kDensityLimit = 128;
constexpr uint32_t kMoveFirst = 2, kMoveSecond = 1;
constexpr uint32_t kPauseBeforePrintMs = 100;

// Density, the print lines, the ROM image's flash loaded into the print buffer and the head
// move, for either image: the device has only the size of the last store to go by.
void PrepareA6Print(ptw5::Ptw5State& s, bool) {
    A6_SetTPHDensity(g_density);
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

int A6_SetTPHDensity(uint8_t density) {
    if (density >= kDensityLimit) return TOLMARIX_DEVICE_ERROR;
    return ptw5::PTW5_SetTPHDensity(density);
}

int A6_SetPrintLines(uint32_t lines) { return ptw5::PTW5_SetPrintLines(lines); }

int A6_SetTPHMove(uint32_t first, uint32_t second) {
    return ptw5::StatusOf(Cmd2_WriteTphMoveSpeed(first, second));
}

}  // namespace tolmarix::a6
