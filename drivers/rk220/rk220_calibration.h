// The RK220 family's sensor calibration on a white sheet: for the front, the back or both, the
// lowest ADC gain at which the sheet saturates, then the ADC offset at which it reads as white,
// each found by writing trial values and scanning a 32-line image after each trial. The values
// found are written and stored in the device; the sheet is ejected at the end and the line
// number, pixel data size and resolution are put back.
//
// Each driver of the family runs it over its own state with a description of what its copy does
// differently.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_state.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

struct CalibrationVariant {
    int bad_side = TOLMARIX_DEVICE_ERROR;           // a side code other than 1, 2 or 3
    int no_sheet_at_start = TOLMARIX_DEVICE_ERROR;  // no sheet in the feeder at the start
    int (*set_image_dpi)(int resolution) = nullptr;  // the driver's resolution operation
    int (*eject)(uint32_t value) = nullptr;          // the driver's eject
    // Switches the driver's image correction off: once the ADC configuration has been written
    // back, and again just before the answer (null: the driver has none to switch). Its answers
    // are not examined.
    void (*correction_off)() = nullptr;
};

// Request 0x60 (front) or 0x61 (back) with the four values, nothing else: no store request and
// no change to the driver's cached ADC values. 0, or 4 when the request failed.
int RK220_WriteAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);
int RK220_WriteAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast);

// Version bytes 0x88, 0x89, 0x8A and 0x8C, and every byte from 224 on.
bool ServesCalibration(uint8_t version_byte);

// Side code 1 front, 2 back, 3 both. Answers, in the order tested: 6 scanner off; 7 firmware not
// served; the variant's code for a bad side; 4 when the status cannot be read; the variant's code
// for no sheet. From then on the end sequence always runs, and the answer is 0 when every
// calibrated side has its gain and offset, written and stored; 4 when a setting cannot be read
// at the start, the status cannot be read, or the values found are not taken and stored; 13 when
// a trial write or scan of the gain search fails; 14 when no gain saturates, no offset reads as
// white, or a trial write or scan of the offset search fails; 16 when the sheet is gone. Every
// failure after the start writes both sides' saved ADC values back.
int RK220_VQ_Calibration(uint32_t side, Rk220State& s, const CalibrationVariant& v);

}  // namespace tolmarix::rk220
