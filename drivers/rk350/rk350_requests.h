// The RK350 family's small operations: request wrappers that send one request (0 when the
// command set reports success, 4 otherwise), scanner on and off, the pause, the tick count and
// the log switch. Those that depend on the driver's state take it.
#pragma once

#include <cstdint>

#include "drivers/rk220/rk220_single_requests.h"
#include "drivers/rk350/rk350_state.h"

namespace tolmarix::rk350 {

int RK350_SetScannerOn();  // the scanner-on flag set; 0
// Motor stop (request 0x82 while the scanner is on), LED off (0x83, wValue 0x0F), then the
// scanner-on flag cleared, whatever the requests answered; 0.
int RK350_ScannerOff();
// RK350_ScannerOff, then the link closed; 0. The public interface closes by itself.
int RK350_DeviceClose();

int RK350_CheckDevice();                             // 0xC3
int RK350_Command116(uint32_t value);                // 0x74, model
int RK350_Command112();                              // 0x70, the stored settings restored
int RK350_Command117();                              // 0x75, then 0x71, which answers
int RK350_Command190(uint32_t value);                // 0xBE
int RK350_Command192(uint32_t value);                // 0xC0
int RK350_SendTPHMoveSpeed(uint32_t a, uint32_t b);  // 0x9B
// 0x9B with the pair, kept as the head move speeds on success.
int RK350_SetTPHMoveSpeed(uint32_t a, uint32_t b, Rk350State& s);
// 0x96: bit 15 of wValue set for area 0 (the ROM image), clear for any other area.
int RK350_SetPrintImageInfo(uint32_t area, uint32_t bytes_per_line, uint32_t lines);
// IN 0x5B into the print-image geometry; 4 with the geometry unchanged when it fails.
int RK350_ReadPrintImageInfo(Rk350State& s);
int RK350_PollStatus();  // IN 0x51, only whether it worked
// IN 0x54 into `speed` on success; 0 or 4. No export reaches it.
inline int RK350_ReadUsbSpeed(uint8_t* speed) { return rk220::RK220_ReadUsbSpeed(speed); }

void RK350_LogOn(Rk350State& s);
void RK350_LogOff(Rk350State& s);

// While the log switch is on: "<name> : make sure that feeder eanbled.\n" on standard output.
void LogRefusal(const Rk350State& s, const char* name);

}  // namespace tolmarix::rk350
