// The A6 driver's open entry.
#include "drivers/a6/a6_entries.h"
#include "drivers/a6/a6_open.h"

namespace tolmarix::a6 {

int A6_VQ_DeviceOpen() { return OpenSequence(g_a6); }

}  // namespace tolmarix::a6
