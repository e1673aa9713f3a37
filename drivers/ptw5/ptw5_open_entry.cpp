// The PTW5 driver's open entry.
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/ptw5/ptw5_open.h"

namespace tolmarix::ptw5 {

int PTW5_VQ_DeviceOpen() { return OpenSequence(g_ptw5); }

}  // namespace tolmarix::ptw5
