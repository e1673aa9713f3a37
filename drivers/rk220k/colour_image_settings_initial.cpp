// The load-time values of the driver's state, which the image entries read until the driver's
// state answers with its own.
#include "drivers/rk220k/colour_image_settings.h"

namespace tolmarix::rk220k {

ColourImageSettings RK220K_ColourImageSettings() { return {}; }

}  // namespace tolmarix::rk220k
