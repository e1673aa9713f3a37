// The PTW5 family's sensor calibration on a white sheet held in the feeder: for side 0 (front),
// side 1 (back) or both, the lowest ADC gain (0 to 63) at which the sheet saturates, then the ADC
// offset (255 down to 128, then 0 upward) at which it reads as full white. Every trial writes
// the trial values (request 0x60 / 0x61, not stored) and makes one calibration scan of 32 lines
// at 8 bits. The values found are written and stored; on a failure the selected sides get their
// saved values back. The line number and pixel depth are put back in either case.
//
// One procedure serves the family's drivers; what a driver does differently (its refusals, what
// it sends before the search, its calibration scan and image checks, the offsets it tries and
// how it stores the result) is in its CalibrationVariant.
//
// Also the infrared sensors' sensitivity operations that no export reaches: the user sensitivity
// words, the sensor status, and the sensitivity adjustment with its check of the sensor status.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "drivers/ptw5/ptw5_calibration_checks.h"
#include "drivers/ptw5/ptw5_state.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {

inline constexpr uint32_t kNoDirection = 0xFFFFFFFF;
inline constexpr int kNoGain = 13;
inline constexpr int kNoOffset = 14;
inline constexpr int kNoSheet = 16;

// The two 8-bit images of a calibration scan, side 0 and side 1, and the storage they lie in.
struct CalibrationImages {
    std::array<ScanImage, 2> side{};

    // Both records `width` × `lines` at 8 bits over cleared storage (kept from one scan to the
    // next); false when the storage cannot be had.
    bool prepare(int32_t width, int32_t lines);

private:
    std::unique_ptr<uint8_t[]> pixels_;
    size_t capacity_ = 0;
};

// The sheet test of a run (request 0x51): a read that fails leaves the last answer in force;
// before any answer there is no sheet.
struct SheetTest {
    bool present = false;
    bool operator()();
};

struct CalibrationVariant {
    // After the scanner-on and motor tests, nothing sent: `refusal` unless the driver serves the
    // state and the sides.
    bool (*serves)(const Ptw5State& s, uint32_t sides) = nullptr;
    int refusal = TOLMARIX_NOT_SUPPORTED;
    uint32_t prepare_pause_ms = 0;  // after the paper is prepared for a given direction
    // Sent before the first sheet test (may be null).
    void (*before_sheet_test)(Ptw5State& s) = nullptr;
    // Without a sheet at the start, the closing sheet test, move and pause still run.
    bool closes_without_sheet = false;
    bool flags_calibration = false;    // the state's calibrating flag is set for the run
    bool resends_motor_speed = false;  // the state's motor speed once more after depth and lines
    // The steps between the saved groups and the gain search: 0 to go on, or the failure.
    int (*before_search)(Ptw5State& s, SheetTest& sheet) = nullptr;
    // One calibration scan of the sides into the images: 0, or 4.
    int (*scan)(Ptw5State& s, CalibrationImages& images, uint32_t sides) = nullptr;
    CalibrationChecks checks;
    uint8_t gain_raise = 0;         // added to each gain found before the offset search
    int lower_offsets = 128;        // offsets tried from 0 upward once 255..128 found none
    bool status_before_store = false;  // status bit 0 must be set before the values go in (16)
    bool saves_calibration = false;    // requests 0x76 and 0x71 after the values found
    uint32_t store_pause_ms = 0;       // after the values found
    uint32_t close_pause_ms = 0;       // after the closing sheet test and move
};

// The PTW5's: firmware classes 2 and 3 (else 7); speed and hold delay before the sheet test;
// the scan-mode table and the status before the search; two-sided calibration scans; 300 ms
// after the values are stored.
extern const CalibrationVariant kPtw5Calibration;

// Bits 0 and 1 of `sides` choose the sides whose values are written and restored; the tests run
// only for sides 1, 2 and 3 (any other value makes the 64 gain trials and answers 13). A
// direction other than kNoDirection is set first, with the paper prepared, and at the end a sheet
// still there is ejected (`eject` not 0) or rejected. Answers: 6 scanner off; 15 motor running;
// the variant's refusal (nothing sent for these three); 16 no sheet (at the start, during a
// search, or status bit 0 clear); 4 a request or scan failed; 13 no gain; 14 no offset; 0 done.
int Calibrate(Ptw5State& s, const CalibrationVariant& v, uint32_t sides, uint32_t direction,
              uint32_t eject);

// Kind 1: request 0x85 in its calibration form, then both sides of one pass into the images
// (the front mirrored, as the two-sided reader delivers it); kind 255: the same request and
// side 0 alone through the one-sided reader at 8 bits (rows as sent while a calibration runs,
// else mirrored). Any other kind: nothing, 0. 4 while the scanner is off, when the request
// fails, the storage cannot be had or no transfer arrived.
int PTW5_CalibrationScan(Ptw5State& s, CalibrationImages& images, uint32_t kind);

// The adjustment's answer when the sensor status is not clear after it (or cannot be read).
inline constexpr int kSensitivityUnsettled = 18;

// Request 0xD7 for selector 0, else 0xD8: wValue (a & 0xFF) << 8 | (c & 15) << 4 | (b & 15),
// wIndex d & 0x3FF.
int PTW5_WriteUserSensitivity(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t selector);
// `word` 0, then IN 0x49 (1 byte): bits 0 and 1 of the byte into `word`.
int PTW5_ReadIrSensorStatus(uint32_t& word);
// After 200 ms: mode 1 needs reported status bit 0 (16; 4 when the status cannot be read);
// request 0xD3 with `value` and `mode` (4). Any mode other than 1 then answers 0 with `word` 0
// and nothing more sent. Mode 1: the sensor status into `word` (18 when it cannot be read or is
// not 0), requests 0xD1 and 0xD0 with the value (4), and the sensitivity table 0 read (0 or 4).
// Every other answer comes after requests 0xD0 and 0xD1 with the value, their outcomes dropped.
int PTW5_SensitivityCalibration(const Ptw5State& s, uint32_t value, uint32_t mode,
                                uint32_t& word);

}  // namespace tolmarix::ptw5
