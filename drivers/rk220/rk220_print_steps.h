// The steps the RK220 family's print sequence is built from (density, print geometry, loading the
// stored image into the print buffer, length to motor steps, head up) and the small print-head
// operations beside them. Single requests answer 0 when the command set reports success and 4
// otherwise; the "checked" ones first answer 6 while the scanner is off and 15 while the feed
// motor runs, with nothing sent.
#pragma once

#include <cstdint>

namespace tolmarix::rk220 {

inline constexpr uint32_t kPrintLineBytes = 24;  // a packed line of the 192-dot head
inline constexpr uint32_t kHeadMoveDelay = 10;   // request 0xBD before every head move

// Checked; 4 for a density above 127; else request 0xC4, and on success the connection state's
// density byte takes it.
int RK220_SetDensity(uint32_t density);
// Checked; IN 0xC4 into `density` and the connection state's density byte. 8 for no pointer.
int RK220_GetDensity(uint8_t* density);
// Checked; request 0x96 with 24 bytes a line and `lines`.
int RK220_SetPrintLength(int32_t lines);
// Checked; the stored ROM image into the print buffer: request 0x91 with its flash address,
// then (when that worked) request 0xB4 with selector 1 and lines × 24 bytes. 8 for negative lines.
int RK220_SetPrintReadArea(int32_t lines);
// As RK220_SetPrintReadArea without the scanner-state tests.
int RK220_SetPrintReadAreaRaw(int32_t lines);
// The motor steps of a print length: length × the factor of its range, in double precision,
// truncated toward zero; 0 above 2400.
int32_t RK220_PrintLengthToSteps(int32_t length);
// Request 0xBD with 10 (its answer unused), then request 0x87, which decides the answer.
int RK220_MoveHeadAfterDelay();

int RK220_TPHUp();                                // request 0x8B
// No operation calls the following.
int RK220_TPHDown();                              // request 0x8C
int RK220_TPHMoveRequest();                       // request 0x87 alone
int RK220_SendPrintLength(int32_t lines);         // request 0x96 with 24 and lines, unchecked
int RK220_SetTPHMoveSpeedSame(int32_t speed);     // request 0x9B with speed twice; nothing stored
// IN 0x5B with 4 bytes: the ROM image's line count to `lines` (8 for no pointer).
int RK220_ReadPrintImageInfo4(uint32_t* lines);
int RK220_ReadPrintImageInfo4Checked(uint32_t* lines);
// IN 0x5C with 4 bytes: the first speed (and the second) to the caller (8 for no pointer).
int RK220_ReadTphMoveSpeed(uint32_t* speed);
int RK220_ReadTphMoveSpeedAlt(uint32_t* speed, uint32_t* speed2);

}  // namespace tolmarix::rk220
