// Stand-ins for the RK220K colour driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk220k/rk220k_entries.h"

namespace tolmarix::rk220k {

int RK220K_VQ_Calibration(uint32_t) { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk220k
