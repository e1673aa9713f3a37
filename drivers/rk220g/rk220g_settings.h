// The RK220G's settings where they differ from the RK220's; its setting entries are the RK220
// family's operations over the RK220G's state and variant, defined beside it.
#pragma once

namespace tolmarix::rk220g {

// Requests 0x75 and 0x71 whatever the version byte (every byte the driver serves takes them);
// the answer is 0x71's. No operation calls it.
int RK220G_KM_FactorySetting();

}  // namespace tolmarix::rk220g
