// Stand-ins for the LV800 driver's entries that are not built yet: each answers 7 (not
// supported) and does nothing else. Building an entry removes its stand-in from this file.
#include "drivers/lv800/lv800_entries.h"

namespace tolmarix::lv800 {

}  // namespace tolmarix::lv800
