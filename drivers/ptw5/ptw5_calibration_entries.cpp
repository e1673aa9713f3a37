// The PTW5's calibration entries.
#include "drivers/ptw5/ptw5_calibration.h"
#include "drivers/ptw5/ptw5_entries.h"

namespace tolmarix::ptw5 {

// VQ_CalibrationNew reaches this entry for the A6 too: it calibrates the scanner connected with
// the PTW5's state and tables, which only a PTW5 open gives a firmware class; until then it
// answers 7 (6 or 15 first, as for any scanner) with nothing sent.
int PTW5_VQ_CalibrationNew(uint32_t sides, uint32_t direction, uint32_t eject) {
    return Calibrate(g_ptw5, kPtw5Calibration, sides, direction, eject);
}

int PTW5_VQ_Calibration() { return PTW5_VQ_CalibrationNew(0, kNoDirection, 1); }

}  // namespace tolmarix::ptw5
