/*
 * Holds the driver's state object and restores it, whole or its deskew part, by assigning fresh
 * values.
 */
#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

Rk220kState g_rk220k;

// An alias into g_rk220k, so ResetDriverState resets it too.
DeskewState& g_rk220k_deskew = g_rk220k.deskew;

void ResetDriverState() { g_rk220k = Rk220kState{}; }

void ResetDeskewState() { g_rk220k_deskew = DeskewState{}; }

ColourImageSettings RK220K_ColourImageSettings() {
    const Rk220kState& s = g_rk220k;
    return {s.scan_color, s.threshold_cache, s.deskew_option, s.device_lines, s.calibrating};
}

}  // namespace tolmarix::rk220k
