// The LV800N's open, the entry of the open table for model code 10.
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_open.h"

namespace tolmarix::lv800n {

int LV800N_VQ_DeviceOpen() { return LV800N_OpenSequence(g_lv800n); }

}  // namespace tolmarix::lv800n
