/*
 * Sends the A6's own device requests and keeps the host's copies in step with them: a resolution
 * or an option byte is stored after its request succeeded. A write through request 0xC6 ends in a
 * read that refreshes the stored byte from the device, while 0xC7 stores the value that was sent.
 * Closing switches the scanner off first, because those requests still need the open link.
 */
#include "drivers/a6/a6_requests.h"

#include <array>
#include <cstdlib>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "device/param_records.h"
#include "device/usb_link.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"
#include "drivers/ptw5/ptw5_sheet.h"

namespace tolmarix::a6 {
namespace {

constexpr size_t kTailFrom = 11;
constexpr size_t kTailChars = 4;

}  // namespace

int A6_KM_SetDPI(uint32_t value) {
    const int result = ptw5::PTW5_KM_SetDPI(value);
    if (result == 1) g_imageDpi = static_cast<int>(value);
    return result;
}

int A6_ReadSpeedByte(A6State& a, uint8_t& out, uint32_t index) {
    std::array<uint8_t, kOptionC6Bytes> reply{};
    if (Cmd2_ReadOptionC6(reply) != 1) return 4;
    // The index counts from 1 and the arrays from 0, so index 9 takes reply[8]. An index outside
    // the range leaves `out` and the state untouched and still returns 0.
    if (index >= 1 && index <= kOptionBytes) out = a.option_bytes[index - 1] = reply[index - 1];
    return 0;
}

int A6_WriteSpeedByte(A6State& a, uint32_t index, uint32_t value) {
    if (Cmd2_WriteOptionC6Pair(index, value) != 1) return 4;
    uint8_t byte = 0;
    return A6_ReadSpeedByte(a, byte, index);
}

int A6_SetSpeedByteC7(A6State& a, uint8_t value, uint32_t index) {
    if (Cmd2_WriteOptionC7Pair(index, value) != 1) return 4;
    if (index >= 1 && index <= kOptionBytes) a.option_bytes[index - 1] = value;
    return 0;
}

int A6_ReadSerialTail(int32_t& out) {
    std::array<uint8_t, kSerialNumberBytes> serial{};
    const int result = ptw5::ReadSerial(serial.data());
    if (result != 0) return result;
    char tail[kTailChars + 1] = {};
    // The fifth character of `tail` stays 0, so atoi finds an end even after four digits; "12A4"
    // gives 12.
    for (size_t i = 0; i < kTailChars; ++i) tail[i] = static_cast<char>(serial[kTailFrom + i]);
    out = std::atoi(tail);
    return 0;
}

int A6_ScannerOff() {
    // The outcomes of both requests are dropped, so the scanner counts as off even if the device
    // did not answer. The flag goes last because the motor stop is sent only while the scanner
    // counts as on.
    ptw5::SetLed(0);
    ptw5::MotorStop();
    g_scannerOn = 0;
    return 0;
}

int A6_DeviceClose() {
    A6_ScannerOff();
    Usb_Close();
    return 0;
}

int A6_GetMotorSpeed(uint32_t& speed, const A6State& a) {
    speed = a.family.motor_speed;
    return 0;
}

int A6_KM_TDelay(uint32_t value) { return ptw5::PTW5_KM_TDelay(value); }
int A6_ReadFirmwareMajor2(uint8_t& major) { return ptw5::PTW5_ReadFirmwareMajor2(major); }
int A6_ReadUsbSpeed(uint8_t& speed) { return ptw5::PTW5_ReadUsbSpeed(speed); }
int A6_ProbeStatus() { return ptw5::PTW5_ProbeStatus(); }

}  // namespace tolmarix::a6
