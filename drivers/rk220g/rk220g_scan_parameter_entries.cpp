// The RK220G's entries for the scan parameters it caches (pixel data size, line number) and the
// scan motor's direction: the RK220 family's operations over the RK220G's state.
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_state.h"

namespace tolmarix::rk220g {

int RK220G_VQ_SetPixelDataSize(uint32_t bits) {
    return rk220::RK220_VQ_SetPixelDataSize(bits, g_rk220g);
}

int RK220G_VQ_GetPixelDataSize(uint32_t* bits) {
    return rk220::RK220_VQ_GetPixelDataSize(bits, g_rk220g);
}

int RK220G_VQ_SetLineNumber(uint32_t lines) {
    return rk220::RK220_VQ_SetLineNumber(lines, g_rk220g);
}

int RK220G_VQ_GetLineNumber(uint32_t* lines) { return rk220::ReadLineNumber(lines); }

int RK220G_VQ_SetMotorDir(uint32_t direction) {
    return rk220::RK220_VQ_SetMotorDir(direction, g_rk220g);
}

int RK220G_VQ_GetMotorDir(uint32_t* direction) { return rk220::ReadMotorDir(direction); }

}  // namespace tolmarix::rk220g
