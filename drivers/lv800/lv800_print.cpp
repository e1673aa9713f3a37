#include "drivers/lv800/lv800_print.h"

#include <array>
#include <cstdio>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/platform_table.h"
#include "drivers/lv800/lv800_open.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {
namespace {

constexpr uint32_t kPauseMs = 200;
constexpr uint32_t kSensorBits = 3;       // device status bits 0 and 1: set, no sheet there
constexpr uint32_t kSecondSensor = 0x01;  // reported status bit 0: the second sensor sees paper
constexpr uint32_t kPrintStatusWords = 0xB704;  // prepared prints answer a status byte from here
constexpr uint32_t kPrepareWords = 0xB702;
constexpr uint8_t kDensityLimit = 128;
constexpr uint32_t kPrintStatusFlag = 1;

// The divisor by length: k for lengths from `from` up.
struct LengthStep {
    int from;
    int k;
};
constexpr std::array<LengthStep, 11> kLengthSteps{{{1400, 22},
                                                    {1300, 20},
                                                    {1200, 18},
                                                    {1100, 16},
                                                    {1000, 14},
                                                    {900, 12},
                                                    {700, 10},
                                                    {500, 8},
                                                    {300, 6},
                                                    {200, 4},
                                                    {100, 2}}};

void Log(const Lv800State& s, const char* line) {
    if (s.log_enabled) std::fputs(line, stdout);
}

// The paper test at the first sensor; without a sheet there, the sheet goes to the head.
int BringSheetToHead(Lv800State& s) {
    uint32_t paper = 0;
    if (const int status = LV800_IsPaper(paper, s)) return status;
    if (paper == 0) LV800_TPHMove(s);
    return TOLMARIX_OK;
}

// The print request of the prepared path: nothing is printed without paper at the second
// sensor; the later firmware answers a status byte, non-zero when it did not print.
int PreparedPrint(uint32_t image, uint32_t length, Lv800State& s, bool& raise) {
    uint32_t reported = 0;
    if (const int status = LV800_ReadStatusWord(reported, s)) return status;
    if ((reported & kSecondSensor) == 0) return TOLMARIX_NO_SHEET;
    raise = true;
    if (s.fw_word < kPrintStatusWords)
        return Cmd2_TphPrint(image, length) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
    uint8_t answer = 0;
    if (!Cmd2_ReadTphStatus(image, length, kPrintStatusFlag, answer)) return TOLMARIX_DEVICE_ERROR;
    return answer == 0 ? TOLMARIX_OK : TOLMARIX_NO_SHEET;
}

}  // namespace

int AdjustPrintLength(int length) {
    for (const LengthStep& step : kLengthSteps)
        if (length >= step.from) return length - length / step.k;
    return 0;
}

int NeedPaper(Lv800State& s, const char* line) {
    uint32_t no_paper = 0;
    if (LV800_ReadPaperSensors(no_paper, s)) return TOLMARIX_DEVICE_ERROR;
    if (!no_paper) return TOLMARIX_OK;
    Log(s, line);
    return TOLMARIX_NO_SHEET;
}

int LoadPrintImage(int image, Lv800State& s) {
    const uint32_t chosen = image == 0 ? 0 : 1;
    const PrintImageGeometry& g = s.print_images[chosen];
    s.print_stride = g.bytes_per_line;
    if (LV800_SetPrintImageGeometry(chosen, g.bytes_per_line, g.lines, s) ||
        LV800_SetPrintReadArea(g.lines, s) ||
        LV800_SetTPHMove(s.head_move[0], s.head_move[1], s))
        return TOLMARIX_DEVICE_ERROR;
    return TOLMARIX_OK;
}

int LV800_TPHPrint(int image, int length, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_TPHPrint")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    if (!s.print_prepared) {
        PlatformSleepMs(kPauseMs);
        if (const int status = BringSheetToHead(s)) return status;
        PlatformSleepMs(kPauseMs);
    }
    if (const int status = NeedPaper(s, "LV800_KM_TPHPrint : No Paper.\n")) return status;
    if (const int status = LoadPrintImage(image, s)) return status;
    if (const int status = NeedPaper(s, "LV800_VQ_TPHPrint : No Paper.\n")) return status;

    const uint32_t chosen = image == 0 ? 0 : 1;
    const auto sent = static_cast<uint32_t>(length);
    bool raise = true;
    int printed = TOLMARIX_OK;
    if (s.print_prepared) {
        raise = false;
        printed = PreparedPrint(chosen, sent, s, raise);
    } else if (!Cmd2_TphPrint(chosen, sent)) {
        printed = TOLMARIX_DEVICE_ERROR;
    }
    if (!raise) return printed;
    const int up = LV800_TPHUp(s);
    return printed != TOLMARIX_OK ? printed : up;
}

int LV800_TPHMove(Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_TPHMove")) return refused;
    if (g_motorRunning) return TOLMARIX_MOTOR_RUNNING;
    PlatformSleepMs(kPauseMs);
    return LV800_TPHMoveRaw(s);
}

int LV800_TPHMoveRaw(Lv800State& s) {
    LV800_KM_BDelay(0, s);
    return StatusOf(s, Cmd2_TphMove());
}

int LV800_TPHUp(Lv800State& s) { return StatusOf(s, Cmd2_TphUp()); }

int LV800_TPHDown(Lv800State& s) { return StatusOf(s, Cmd2_TphDown()); }

int LV800_ReadPaperSensors(uint32_t& no_paper, Lv800State& s) {
    uint32_t word = 0;
    const int status = StatusOf(s, Cmd2_ReadStatus(word));
    if (status == TOLMARIX_OK) no_paper = (word & kSensorBits) == kSensorBits ? 1 : 0;
    return status;
}

int LV800_IsPaper(uint32_t& paper, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_IsPaper")) return refused;
    return LV800_ReadPaperPresent(paper, s);
}

int LV800_SetPrintReadArea(uint32_t lines, Lv800State& s) {
    return StatusOf(s, LoadFlash(kCommandSet2Buffers, kRomPrintImageAddress, kBufferRomPrintImage,
                                 s.print_stride * lines));
}

int LV800_SetTPHMove(uint32_t first, uint32_t second, Lv800State& s) {
    return StatusOf(s, Cmd2_WriteTphMoveSpeed(first, second));
}

int LV800_TPHUpWhenOn(Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_TPHUp")) return refused;
    return LV800_TPHUp(s);
}

int LV800_TPHDownWhenOn(Lv800State& s) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return LV800_TPHDown(s);
}

int LV800_SetTPHMoveSpeed(uint32_t value, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_SetTPHMoveSpeed")) return refused;
    const int status = LV800_SetTPHMove(value, s.head_move[1], s);
    if (status == TOLMARIX_OK) s.head_move[0] = value;
    return status;
}

int LV800_GetTPHMoveSpeed(uint32_t& value, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_GetTPHMoveSpeed")) return refused;
    uint32_t first = 0, second = 0;
    const int status = StatusOf(s, Cmd2_ReadTphMoveSpeed(first, second));
    if (status == TOLMARIX_OK) value = s.head_move[0] = first;
    return status;
}

int LV800_SetTPHDensity(uint8_t density, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_SetTPHDensity")) return refused;
    if (density >= kDensityLimit) return TOLMARIX_DEVICE_ERROR;
    const int status = StatusOf(s, Cmd2_WriteDensity(density));
    if (status == TOLMARIX_OK) g_density = density;
    return status;
}

int LV800_GetTPHDensity(uint8_t& density, Lv800State& s) {
    if (const int refused = RefuseWhenOff(s, "LV800_VQ_GetTPHDensity")) return refused;
    const int status = StatusOf(s, Cmd2_ReadDensity(density));
    if (status == TOLMARIX_OK) g_density = density;
    return status;
}

int LV800_PreparePrint(uint32_t a, uint32_t b, Lv800State& s) {
    if (s.fw_word < kPrepareWords) return TOLMARIX_NOT_SUPPORTED;
    PlatformSleepMs(kPauseMs);
    if (!Cmd2_WriteUseOptionB(a, b)) return TOLMARIX_DEVICE_ERROR;
    if (const int status = BringSheetToHead(s)) return status;
    s.print_prepared = 1;
    return TOLMARIX_OK;
}

}  // namespace tolmarix::lv800
