/*
 * Wraps single device requests and turns the command set's result into the driver's status codes.
 * The operations that also keep something in the driver state change it only after the device has
 * accepted the request or delivered its answer. Scanner on and off work on the connection flag
 * that the scans and settings test before they start.
 */
#include "drivers/rk350/rk350_requests.h"

#include <cstdio>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/platform_table.h"
#include "device/usb_link.h"
#include "drivers/rk350/rk350_settings.h"

namespace tolmarix::rk350 {

int RK350_SetScannerOn() {
    g_scannerOn = 1;
    return TOLMARIX_OK;
}

int RK350_ScannerOff() {
    // The motor stop has to come before the flag is cleared, because it sends its request only
    // while the scanner is on.
    RK350_MotorStop();
    Cmd1_SetLed(kLampOff);
    g_scannerOn = 0;
    return TOLMARIX_OK;
}

int RK350_DeviceClose() {
    RK350_ScannerOff();
    Usb_Close();
    return TOLMARIX_OK;
}

int RK350_CheckDevice() { return FromCommand(Cmd1_CheckDevice()); }
int RK350_Command116(uint32_t value) { return FromCommand(Cmd1_WriteModel(value)); }
int RK350_Command112() { return FromCommand(Cmd1_LoadDefaultSetting()); }

int RK350_Command117() {
    // The answer to the factory load is dropped; the status tells only whether the save worked.
    Cmd1_LoadFactorySetting();
    return FromCommand(Cmd1_SaveDefaultSetting());
}

int RK350_Command190(uint32_t value) { return FromCommand(Cmd1_WriteRDelay(value)); }
int RK350_Command192(uint32_t value) { return FromCommand(Cmd1_WriteBDelay(value)); }
int RK350_SendTPHMoveSpeed(uint32_t a, uint32_t b) {
    return FromCommand(Cmd1_WriteTphMoveSpeed(a, b));
}

int RK350_SetTPHMoveSpeed(uint32_t a, uint32_t b, Rk350State& s) {
    if (RK350_SendTPHMoveSpeed(a, b) != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    s.head_move_speed = {static_cast<int32_t>(a), static_cast<int32_t>(b)};
    return TOLMARIX_OK;
}

int RK350_SetPrintImageInfo(uint32_t area, uint32_t bytes_per_line, uint32_t lines) {
    // Both sizes are cut to 16 bits for the request: 0x10018 would go out as 0x0018.
    return FromCommand(Cmd1_WritePrintImageInfo(area == 0 ? 0 : 1,
                                                static_cast<uint16_t>(bytes_per_line),
                                                static_cast<uint16_t>(lines)));
}

int RK350_ReadPrintImageInfo(Rk350State& s) {
    // Each pair is bytes per line, then lines, the order in which the geometry is filled below.
    std::array<uint32_t, 2> rom{}, ram{};
    if (Cmd1_ReadPrintImageInfo(rom, ram) != 1) return TOLMARIX_DEVICE_ERROR;
    s.print_geometry = {static_cast<int32_t>(rom[0]), static_cast<int32_t>(rom[1]),
                        static_cast<int32_t>(ram[0]), static_cast<int32_t>(ram[1])};
    return TOLMARIX_OK;
}

int RK350_PollStatus() {
    uint32_t word = 0;
    // The status word itself is thrown away.
    return FromCommand(Cmd1_ReadStatus(word));
}

void RK350_LogOn(Rk350State& s) { s.log = 1; }
void RK350_LogOff(Rk350State& s) { s.log = 0; }

void LogRefusal(const Rk350State& s, const char* name) {
    if (s.log != 0) std::printf("%s : make sure that feeder eanbled.\n", name);
}

}  // namespace tolmarix::rk350
