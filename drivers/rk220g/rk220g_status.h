// The RK220G's status and sheet operations: the RK220 family's, which keep no driver state, and
// the scan position sensor of its own; the status and sheet entries are defined beside them.
#pragma once

namespace tolmarix::rk220g {

// Bit 3 of the status word (the scan position sensor) into `flag` as 1 or 0: 0, or 4 with
// `flag` untouched.
int RK220G_ReadScanPositionSensor(int* flag);

}  // namespace tolmarix::rk220g
