// The LV800N driver's version text.
#include "drivers/lv800n/lv800n_entries.h"

namespace tolmarix::lv800n {

const char* LV800N_VQ_GetLibVer() { return "Tolmarx_PTW5.7"; }

}  // namespace tolmarix::lv800n
