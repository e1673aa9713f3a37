// The RK220G's print-head entries: store a BMP file or a record as print image, print, print
// with a direction of the caller's, move the head. The stores and the print are the RK220
// family's over the RK220G's state (its print head is the RK220's: 192 dots by 260 lines); the
// RK220G prints on every firmware it serves (its variant's first printing version is 0).
#include "device/platform_table.h"
#include "drivers/rk220/rk220_print.h"
#include "drivers/rk220/rk220_print_steps.h"
#include "drivers/rk220/rk220_status.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/rk220g/rk220g_variant.h"

namespace tolmarix::rk220g {
namespace {

inline constexpr uint32_t kDirectionPauseMs = 200;
// The print with a direction prints at this density, whatever the connection state holds, and
// leaves it there.
inline constexpr uint32_t kDirectionDensity = 127;
// The print request carries the image in bits 0-6 and the direction in bit 7.
inline constexpr uint32_t kLastImage = 0x7F;

}  // namespace

int RK220G_VQ_TPHSaveData(const char* path, uint32_t area) {
    return rk220::StorePrintFile(path, area, g_rk220g);
}

int RK220G_VQ_TPHSaveRAMBuf(ScanImage* image) { return rk220::RK220_SaveTPHRecord(image, g_rk220g); }

int RK220G_VQ_TPHPrint(uint32_t image, uint32_t length) {
    return rk220::PrintStoredImage(image, static_cast<int32_t>(length), g_rk220g, kRk220gVariant);
}

int RK220G_VQ_TPHMove() { return rk220::RK220_MoveHeadAfterDelay(); }

// No scanner-state tests of its own: with the scanner off or the motor running the density,
// geometry and buffer steps refuse by themselves and the print request goes out without them.
// A direction other than 0 moves the head first and wants a sheet (16 without one); the image
// is sent as given, not reduced to 0 or 1.
int RK220G_VQ_TPHPrintDirection(uint32_t image, uint32_t length, uint32_t direction) {
    // An image above 127 would spill into the direction bit and name another image; a length
    // above 2^31 is a negative one, a step count of nearly 16.8 million.
    const auto signed_length = static_cast<int32_t>(length);
    if (image > kLastImage || signed_length < 0) return TOLMARIX_OUT_OF_RANGE;
    // Any direction but 0 is the one that moves the head, so it is sent as 1.
    const uint32_t sent_direction = direction != 0 ? 1 : 0;
    PlatformSleepMs(kDirectionPauseMs);
    g_rk220g.print_flag = static_cast<int32_t>(sent_direction);
    if (sent_direction != 0) {
        if (const int moved = rk220::RK220_MoveHeadAfterDelay(); moved != TOLMARIX_OK)
            return moved;
        if (!rk220::SheetOnPaperSensors()) return TOLMARIX_NO_SHEET;
    }
    rk220::PreparePrint(kDirectionDensity, g_rk220g);
    return rk220::SendPrint(image, signed_length, sent_direction);
}

}  // namespace tolmarix::rk220g
