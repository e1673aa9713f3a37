// Stand-ins for the RK220 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/rk220/rk220_entries.h"

namespace tolmarix::rk220 {

}  // namespace tolmarix::rk220
