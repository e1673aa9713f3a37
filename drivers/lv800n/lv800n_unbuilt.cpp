// Stand-ins for the LV800N driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/lv800n/lv800n_entries.h"

namespace tolmarix::lv800n {

int LV800N_VQ_Calibration() { return TOLMARIX_NOT_SUPPORTED; }

}  // namespace tolmarix::lv800n
