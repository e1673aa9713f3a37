// The PTW5 family's status and sheet handling: the status word as the driver reports it (its
// bits are the sheet sensors'), eject and reject, the hold flag with its delay, the eject of
// VQ_ScanPaperEject, and the motor speeds the scans use.
#pragma once

#include <cstdint>

#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix::ptw5 {

// The reported word, from 0: bit 4 when device bit 0 is clear (a sheet at the first sensor),
// bit 0 when device bit 1 is clear; on class-3 subclass-3 firmware also bits 28 to 30 when the
// device's are clear and bit 9 when device bit 31 is set.
uint32_t ReportedStatus(uint32_t device_word, const Ptw5State& s);

// Request 0x51 and the mapping; 4 when the read fails (`word` not written).
int GetStatus(const Ptw5State& s, uint32_t& word);

// Request 0x51: `word` 0 when device bit 0 is set, else 0x10; 4 when the read fails.
int ReadPaperPresent(uint32_t& word);

// The hold delay (request 0xBD) for a motor speed: 1, 2: 18; 3: 15; 4, 5: 10; 6: 8; 7 to 9: 7;
// 10: 6; any other 10.
uint32_t HoldDelayFor(uint32_t motor_speed);
// The delay of request 0xBE for a motor speed: 26 at 1 and 2, then 2 less a step to 10 at 10;
// any other 10.
uint32_t RDelayFor(uint32_t motor_speed);

// Scanner on (else 6); a running motor stopped; request 0x72 with wValue 0 (eject) or 1 (reject)
// and wIndex `index`: 0 or 4.
int EjectSheet(uint8_t mode, uint8_t index = 0);
// Scanner on (else 6); request 0x82 and the motor-running flag cleared whatever its outcome.
int MotorStop();

// Not 0: the use-hold flag set, then the hold delay for the motor speed; 0: delay 0, then the
// flag cleared. The flag changes also when the request fails; the request's 0 or 4.
int SetUseHold(Ptw5State& s, uint32_t hold);

// What a driver of the family adds to the sheet move of VQ_ScanPaperEject.
struct PaperEjectVariant {
    // Request 0xBE just before the sheet moves: the delay for the motor speed then in force, or
    // `reject_delay` for a reject at the speed in force. Null: no delay is sent.
    uint32_t (*move_delay)(uint32_t motor_speed) = nullptr;
    uint32_t reject_delay = 0;
    // After a move at a given speed, back to the motor speed from before it (else the default).
    bool restores_speed = false;
};

// The PTW5's: no delay, back to the default motor speed.
const PaperEjectVariant& Ptw5PaperEject();

// No export reaches the following.
// Scanner on (else 6); 15 while the motor runs; the motor-running flag set, then request 0x81:
// 0 or 4 (the flag stays set after a failure, as the family's motor start leaves it).
int PTW5_MotorStart();
// Scanner on (else 6); request 0x8D: 0 or 4.
int PTW5_Reset();
// `hold` 1 when the connection state's use-hold flag is set, else 0; 0.
int PTW5_GetUseHold(uint32_t& hold);
// The use-option pair last sent; 0.
int PTW5_GetUseOption(const Ptw5State& s, int32_t& a, int32_t& b);
// Scanner on (else 6); a running motor stopped; request 0x78 with wValue 1 / 0 and wIndex `b`:
// 0 or 4.
int PTW5_PaperEjectMode1(uint8_t b);
int PTW5_PaperEjectMode0(uint8_t b);

// The eject or reject of VQ_ScanPaperEject; 99 for a first argument other than 0, else 0.
int ScanPaperEject(Ptw5State& s, int32_t first, int32_t direction, int32_t speed,
                   const PaperEjectVariant& v = Ptw5PaperEject());

// 0 to 10 becomes the default motor speed (0); any other 8.
int SetDefaultSpeed(Ptw5State& s, int32_t speed);
// The motor speed set; on success it becomes the eject speed; then the delay of request 0xBE for
// the motor speed in force. The motor speed's result.
int SetEjectSpeed(Ptw5State& s, int32_t speed);

}  // namespace tolmarix::ptw5
