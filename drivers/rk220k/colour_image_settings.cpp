/*
 * Hands the image operations a snapshot of the driver's global state; the initialisers must follow
 * the struct's field order.
 */
#include "drivers/rk220k/colour_image_settings.h"

#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

ColourImageSettings RK220K_ColourImageSettings() {
    const Rk220kState& s = g_rk220k;
    return {s.scan_color, s.threshold_cache, s.deskew_option, s.device_lines, s.calibrating};
}

}  // namespace tolmarix::rk220k
