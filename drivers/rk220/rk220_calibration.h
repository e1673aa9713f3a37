// The RK220 family's sensor calibration on a white sheet: for the front, the back or both, the
// lowest ADC gain at which the sheet saturates, then the ADC offset at which it reads as white,
// each found by writing trial values and scanning a 32-line image after each trial. The values
// found are written and stored in the device; the sheet is ejected at the end and the line
// number, pixel data size and resolution are put back.
//
// Each driver of the family runs it over its own state with the description of its variant.
// Beside it, the family's infrared sensitivity requests and infrared sensor calibration: thin
// sequences of command set 1 whose values only the firmware interprets, none of which needs the
// scanner switched on. The RK220's calibration entries are defined here.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_state.h"
#include "drivers/rk220/rk220_variant.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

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
int CalibrateAdc(uint32_t side, Rk220State& s, const Variant& v);

// ---- infrared sensitivity ----

// Request 0xC6, then 0xC7, with the value's low byte; 0xC7 decides the answer (0 or 4).
int UseSensitivity(uint32_t value);
// Request 0xC7 with the value's low byte: 0 or 4.
int SetSensitivity(uint32_t value);
// Request 0xC8 for side 0, 0xCA for any other side, carrying a, b, c and d: 0 or 4.
int SetUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t side);
// The 30 words of table `index` into words[0..29]: 0; 4 with the words untouched.
int GetUserSensitivity(uint32_t index, uint32_t* words);

inline constexpr uint32_t kIrPreparePaper = 128;    // request 0xC2 before the sheet test
inline constexpr uint32_t kIrPrepareSettleMs = 100;

// With `prepare` non-zero the sheet is made ready first (motor direction 1 through the export,
// request 0xC2 with 128, a pause of 100 ms) and must be at the sensors, else 4 with nothing more
// sent. Then request 0xC9 with value and prepare, and the value's low byte as request 0xC6 and
// 0xC7; 0xC7 decides the answer (0 or 4).
int IrSensorCalibration(uint32_t value, uint32_t prepare);

}  // namespace tolmarix::rk220
