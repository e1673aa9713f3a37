#include "drivers/rk220k/deskew_state.h"

namespace tolmarix::rk220k {
namespace {

DeskewState g_deskew;

}  // namespace

DeskewState& g_rk220k_deskew = g_deskew;

void ResetDeskewState() { g_rk220k_deskew = DeskewState{}; }

}  // namespace tolmarix::rk220k
