// The PTW5's calibration entries.
#include "api/connection_state.h"
#include "api/model_codes.h"
#include "drivers/ptw5/ptw5_calibration.h"
#include "drivers/ptw5/ptw5_entries.h"

namespace tolmarix::ptw5 {

// VQ_CalibrationNew reaches this entry for the A6 too. The PTW5's state and tables do not
// describe an A6, so an A6 is calibrated as a scanner of no served firmware class: 6 or 15 as
// for any scanner, else 7, with nothing sent.
int PTW5_VQ_CalibrationNew(uint32_t sides, uint32_t direction, uint32_t eject) {
    if (g_modelCode == kModelA6) {
        Ptw5State unserved{};
        return Calibrate(unserved, Ptw5ScanModes(), sides, direction, eject);
    }
    return Calibrate(g_ptw5, Ptw5ScanModes(), sides, direction, eject);
}

int PTW5_VQ_Calibration() { return PTW5_VQ_CalibrationNew(0, kNoDirection, 1); }

}  // namespace tolmarix::ptw5
