// The LV800N's calibration on a white sheet in the feeder, over the LV800 family's trials: the
// front's ADC gain, then its offset, then its brightness (contrast 180). The gain search runs
// with brightness 255 from gain 0 up; the offset and brightness searches run one gain step
// below the gain that passed, each from 255 down to 128 and then from 0 up to 127. The gain that
// passed, the offset and the brightness found (reduced by a twentieth from 138 up) go through
// the driver's ADC setter and are stored in the device; the sheet goes out and the line number
// and pixel data size are put back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "drivers/lv800n/lv800n_band_reader.h"
#include "drivers/lv800n/lv800n_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800n {

// The buffers of the calibration scans: the record's data and the band reader's own.
struct CalibrationBuffers {
    std::unique_ptr<uint8_t[]> data;
    size_t data_bytes = 0;
    std::optional<BandStorage> bands;
};
// For the driver's line number; empty where they cannot be had.
CalibrationBuffers AllocateCalibrationBuffers(const Lv800nState& s);

// Mode 255: request 0x85 with the calibration pair, then the band into `record` (width 864,
// height the line number, 8 bits; the reader reports one line fewer). 0 done, 6 scanner off,
// 99 when the start fails, the buffers are missing or the reader fails. Any other mode: 0,
// nothing sent.
int LV800N_CalibrationScan(ScanImage& record, CalibrationBuffers& buffers, uint8_t mode,
                           Lv800nState& s);

// The brightness kept of one found: from 138 up less a twentieth (truncated), else as found.
uint8_t KeptBright(int bright);

// `direction` is sent as the motor direction first (99 above 1, nothing sent); `eject` non-zero
// sends the sheet out forward at the end, 0 backward. Answers: 6 scanner off; 99 motor
// running; 16 no sheet at the start. From then on the closing steps always run: 0 on success;
// 99 when the front's values cannot be read or the final store request fails; 16 when the
// sheet is gone during a search; 13 when a trial or scan of the gain search fails; 14 when no
// gain passes below 62, no offset or brightness passes, a column reads dark in their tests, or
// a trial or scan of their searches fails. Every failure after the front's values were read
// (but the final store's) writes them back.
int LV800N_Calibrate(int direction, int eject, Lv800nState& s);

}  // namespace tolmarix::lv800n
