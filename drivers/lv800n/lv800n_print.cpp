#include "drivers/lv800n/lv800n_print.h"

#include <cstdio>

#include "api/connection_state.h"
#include "api/scan_image.h"
#include "api/sleep.h"
#include "device/command_set2.h"
#include "device/device_memory.h"
#include "drivers/lv800/lv800_print.h"
#include "drivers/lv800/lv800_print_image.h"
#include "drivers/lv800/lv800_print_store.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800n/lv800n_print_image.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {
namespace {

constexpr uint32_t kPauseMs = 200;
constexpr int kLongDelayLength = 110;
constexpr uint32_t kFirstSensor = 0x10;   // reported status bit 4: the first sensor sees paper
constexpr uint32_t kSecondSensor = 0x01;  // reported status bit 0: the second sensor sees paper

std::span<const uint8_t> Raster(const ScanImage& image) { return {image.data, kPrintCanvasBytes}; }

// The canvas's geometry, its load from flash into buffer 1 and the head-move pair.
int LoadCanvas(Lv800nState& s) {
    lv800::Lv800State& b = s.base;
    if (!Cmd2_WritePrintImageInfoRaw(lv800::kPrintLineBytes, kPrintCanvasLines)) return kFailure;
    if (!LoadFlash(kCommandSet2Buffers, kRomPrintImageAddress, kBufferRomPrintImage,
                   kPrintCanvasBytes))
        return kFailure;
    return AnyFailure(lv800::LV800_SetTPHMove(b.head_move[0], b.head_move[1], b));
}

}  // namespace

int LV800N_StoreImage0(const char* path, Lv800nState&) {
    ScanImage image{};
    const lv800::ImageDataOwner owner(&image);
    if (const int status = PreparePrintCanvas(&image, path, nullptr)) return status;
    if (lv800::SendPrintImage(0, Raster(image)) != lv800::PrintImageSent::Sent)
        return TOLMARIX_DEVICE_ERROR;
    return Cmd2_BufferToFlash(kBufferRomPrintImage, kPrintCanvasBytes) ? TOLMARIX_OK
                                                                       : TOLMARIX_DEVICE_ERROR;
}

int LV800N_StoreImage1(const char* path, uint32_t* height, Lv800nState&) {
    ScanImage image{};
    const lv800::ImageDataOwner owner(&image);
    if (const int status = PreparePrintCanvas(&image, path, height)) return status;
    return lv800::SendPrintImage(1, Raster(image)) == lv800::PrintImageSent::Sent
               ? TOLMARIX_OK
               : TOLMARIX_DEVICE_ERROR;
}

int PrintLengthSent(int length, const Lv800nState& s) {
    return IsLongDelayWord(s.base.fw_word) ? kLongDelayLength : length;
}

int LV800N_TPHPrint(int image, int length, Lv800nState& s) {
    lv800::Lv800State& b = s.base;
    if (const int refused = lv800::RefuseWhenOff(b, "VQ_TPHPrint")) return refused;
    if (g_motorRunning) return kFailure;
    if (const int status = LoadCanvas(s)) return status;
    // The sensors decide below; without a word there is nothing to decide on.
    uint32_t reported = 0;
    if (lv800::LV800_ReadStatusWord(reported, b)) return kFailure;
    const auto sent = static_cast<uint32_t>(PrintLengthSent(length, s));
    uint32_t paper = 0;
    lv800::LV800_ReadPaperPresent(paper, b);
    if ((reported & kFirstSensor) == 0) {
        if ((reported & kSecondSensor) == 0) {
            if (b.log_enabled) std::fputs("VQ_TPHPrint : No Paper.\n", stdout);
            return TOLMARIX_NO_SHEET;
        }
        LV800N_TPHMove(s);
        SleepMs(kPauseMs);
    }
    const int printed = Cmd2_TphPrint(static_cast<uint32_t>(image), sent);
    lv800::LV800_TPHUp(b);
    return printed ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int LV800N_TPHMove(Lv800nState& s) {
    if (const int refused = lv800::RefuseWhenOff(s.base, "VQ_TPHMove")) return refused;
    if (g_motorRunning) return kFailure;
    SleepMs(kPauseMs);
    return lv800::LV800_TPHMoveRaw(s.base);
}

}  // namespace tolmarix::lv800n
