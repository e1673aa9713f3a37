/*
 * Holds the RK220G's cached settings and grey option, and resets both together with the shading
 * tables.
 */
#include "drivers/rk220g/rk220g_state.h"

#include "drivers/rk220g/rk220g_shading.h"

namespace tolmarix::rk220g {

rk220::Rk220State g_rk220g;
uint8_t g_rk220g_gray_option0 = 0;

void ResetDriverState() {
    g_rk220g = rk220::Rk220State{};
    g_rk220g_gray_option0 = 0;
    ClearShading();
}

}  // namespace tolmarix::rk220g
