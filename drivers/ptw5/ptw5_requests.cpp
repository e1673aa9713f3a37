/*
 * Wraps single command-set-2 requests, turning their 1-for-success into the driver's status codes
 * through StatusOf. Where the state mirrors a device setting, it changes only after the request
 * went through, so a failure leaves the last accepted value for the scan code to use.
 */
#include "drivers/ptw5/ptw5_requests.h"

#include "device/command_set2.h"
#include "device/usb_link.h"
#include "drivers/ptw5/ptw5_settings.h"

namespace tolmarix::ptw5 {

// The reverse scan saves s.hdelay and sends it again later, so it must hold the last accepted
// delay.
int PTW5_KM_HDelay(uint32_t value, Ptw5State& s) {
    if (Cmd2_WriteHDelay(value) != 1) return 4;
    s.hdelay = static_cast<int32_t>(value);
    return 0;
}

int PTW5_KM_RDelay(uint32_t value) { return StatusOf(Cmd2_WriteRDelay(value)); }
int PTW5_KM_BDelay(uint32_t value) { return StatusOf(Cmd2_WriteBDelay(value)); }
// This and the next keep 1 for success, unlike their neighbours.
int PTW5_KM_SetDPI(uint32_t value) { return Cmd2_WriteDpi(value) == 1 ? 1 : 0; }
int PTW5_KM_SetModel(uint32_t value) { return Cmd2_WriteModel(value) == 1 ? 1 : 0; }
int PTW5_KM_SetMargine(uint32_t a, uint32_t b) { return StatusOf(Cmd2_WriteMargin(a, b)); }
int PTW5_CheckDevice() { return StatusOf(Cmd2_CheckDevice()); }
int PTW5_LoadDefaults() { return StatusOf(Cmd2_LoadDefaultSetting()); }
int PTW5_ReadFirmwareMajor(uint8_t& major) { return StatusOf(Cmd2_ReadFirmwareMajorB(major)); }
int PTW5_ReadFirmwareMinor(uint8_t& minor) { return StatusOf(Cmd2_ReadFirmwareMinor(minor)); }
int PTW5_KM_TDelay(uint32_t value) { return StatusOf(Cmd2_WriteTDelay(value)); }
int PTW5_ReadFirmwareMajor2(uint8_t& major) { return StatusOf(Cmd2_ReadFirmwareMajor(major)); }
int PTW5_ReadUsbSpeed(uint8_t& speed) { return StatusOf(Cmd2_ReadUsbSpeed(speed)); }

int PTW5_ProbeStatus() {
    uint32_t word = 0;
    return StatusOf(Cmd2_ReadStatus(word));
}

int PTW5_DeviceClose() {
    // Comes before the close, while the link is still open.
    ScannerOff();
    Usb_Close();
    return 0;
}

int PTW5_SetMotorSpeed(uint16_t speed, Ptw5State& s) {
    AdcParamBlock block;
    // The write carries direction and LED together with the speed, so both are read first and sent
    // back unchanged.
    if (Cmd2_ReadAdcParamBlock(block) != 1) return 4;
    if (Cmd2_WriteMotorLed(speed, block.Scan_motor_dir, block.Led_bright) != 1) return 4;
    s.motor_speed = speed;
    return 0;
}

int PTW5_SetUseOption(int32_t a, int32_t b, Ptw5State& s) {
    // The pair is sent as unsigned, so -1 goes out as 0xFFFFFFFF while the state keeps -1.
    if (Cmd2_WriteUseOption(static_cast<uint32_t>(a), static_cast<uint32_t>(b)) != 1) return 4;
    s.use_option = {a, b};
    return 0;
}

int PTW5_ReadSensitivity(uint32_t index, std::array<uint32_t, 8>& table) {
    return StatusOf(Cmd2_ReadUserSensitivity(index, table));
}

int PTW5_SetSensitivityMode(uint8_t value) {
    Cmd2_WriteUseSensitivity(value);
    return StatusOf(Cmd2_WriteSensitivity(value));
}

int PTW5_ReadPrintImageGeometry(Ptw5State& s) {
    // Read into locals, so a failed request leaves both stored geometries as they were.
    std::array<uint32_t, 2> rom{}, ram{};
    if (Cmd2_ReadPrintImageInfo(rom, ram) != 1) return 4;
    s.rom_geometry = rom;
    s.ram_geometry = ram;
    return 0;
}

int PTW5_SetPrintImageGeometry(uint32_t image, uint32_t bytes_per_line, uint32_t lines) {
    // Only the low 16 bits are sent: 65536 lines would go out as 0, so callers keep within 65535.
    return StatusOf(Cmd2_WritePrintImageInfoB(static_cast<uint16_t>(image),
                                              static_cast<uint16_t>(bytes_per_line),
                                              static_cast<uint16_t>(lines)));
}

}  // namespace tolmarix::ptw5
