// Puts every process-wide state of the library back to its load-time values. For tests only: it
// is not exported, and the link's handles are dropped without a word to the device.
#pragma once

namespace tolmarix {

void ResetLibraryForTests();

}  // namespace tolmarix
