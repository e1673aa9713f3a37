// Stand-ins for the RK370XE driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk370xe/rk370xe_entries.h"

namespace tolmarix::rk370xe {

int RK370XE_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::rk370xe
