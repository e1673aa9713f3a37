// The LV800's open, the entry of the open table for model code 9.
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_open.h"

namespace tolmarix::lv800 {

int LV800_VQ_DeviceOpen() { return LV800_OpenSequence(g_lv800); }

}  // namespace tolmarix::lv800
