/*
 * Binds the deskew state's name to the driver state's member, which a reset overwrites.
 */
#include "drivers/rk220k/deskew_state.h"

#include "drivers/rk220k/rk220k_state.h"

namespace tolmarix::rk220k {

DeskewState& g_rk220k_deskew = g_rk220k.deskew;

void ResetDeskewState() { g_rk220k_deskew = DeskewState{}; }

}  // namespace tolmarix::rk220k
