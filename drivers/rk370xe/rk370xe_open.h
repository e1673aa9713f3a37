// The RK370XE's open and state: the family's open sequence (drivers/rk350/rk350_open.h) on this
// driver's state and variant, and the small operations no export reaches, each the RK350
// family's: scanner on and off, the close, the version reads, the request wrappers and the log
// switch. Results as the family's: 0, 4 for a failed request.
#pragma once

#include <cstdint>

namespace tolmarix::rk370xe {

int RK370XE_SetScannerOn();
int RK370XE_ScannerOff();
int RK370XE_DeviceClose();
int RK370XE_CheckDevice();                          // 0xC3
int RK370XE_ReadFirmwareVersion(uint8_t* byte);     // IN 0x53, 1 byte, on success
int RK370XE_ReadFirmwareSubVersion(uint8_t* byte);  // IN 0x50, 1 byte, on success
int RK370XE_ReadVersionBlock(uint8_t* byte);        // IN 0x53, 4 bytes, the first on success
int RK370XE_ReadUsbSpeed(uint8_t* byte);            // IN 0x54, 1 byte, on success
int RK370XE_Command116(uint32_t value);             // 0x74, model
int RK370XE_Command112();                           // 0x70, the stored settings restored
int RK370XE_Command117();                           // 0x75, then 0x71, which answers
int RK370XE_PollStatus();                           // IN 0x51, only whether it worked
void RK370XE_LogOn();
void RK370XE_LogOff();

}  // namespace tolmarix::rk370xe
