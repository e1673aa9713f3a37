/*
 * Sends single requests of command set 2 to the scanner and turns each command result into a
 * library status. A call passes the scanner-on test where it needs one, sends through a Cmd2
 * function and lets StatusOf translate the answer, with 1 as success and any other value as the
 * variant's failure status. The scanner-on and motor-running flags are globals, while the log
 * switch, the variant and the pixel format come from the state passed in. The scan and settings
 * code builds on these calls and on the same refusal helpers.
 */
#include "drivers/lv800/lv800_requests.h"

#include <cstdio>
#include <string>

#include "core/connection_state.h"
#include "device/command_set2.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

// Only the value 1 counts as on. A refusal is nonzero, so callers can test the answer and return
// it in one `if`.
int RefuseWhenOff(const Lv800State& s, const char* operation) {
    if (g_scannerOn == 1) return TOLMARIX_OK;
    if (s.log_enabled) std::printf("%s : make sure that feeder eanbled.\n", operation);
    return TOLMARIX_SCANNER_OFF;
}

int StatusOf(const Lv800State& s, int command_result) {
    return command_result == 1 ? TOLMARIX_OK : s.variant->request_failure;
}

namespace {
// The request after the scanner-on test.
template <class Send>
int WhenOn(Lv800State& s, const char* operation, Send send) {
    // `send` runs inside the lambda, after the test, so nothing reaches the device while the
    // scanner is off.
    return WhenScannerOn(s, operation, [&] { return StatusOf(s, send()); });
}
}  // namespace

int LV800_KM_HDelay(uint32_t value, Lv800State& s) {
    return WhenOn(s, "LV800_KM_HDelay", [&] { return Cmd2_WriteHDelay(value); });
}

int LV800_KM_RDelay(uint32_t value, Lv800State& s) {
    return WhenOn(s, "LV800_KM_RDelay", [&] { return Cmd2_WriteRDelay(value); });
}

int LV800_KM_BDelay(uint32_t value, Lv800State& s) {
    return WhenOn(s, "LV800_KM_BDelay", [&] { return Cmd2_WriteBDelay(value); });
}

int LV800_KM_SetDPI(uint32_t dpi, Lv800State& s) {
    return WhenOn(s, "LV800_KM_SetDPI", [&] {
        const int result = Cmd2_WriteDpi(dpi);
        // Inside the lambda, so a call refused with the scanner off leaves g_imageDpi as it was.
        if (s.variant->dpi_sets_image_resolution) g_imageDpi = static_cast<int>(dpi);
        return result;
    });
}

int LV800_KM_SetModel(uint32_t value, Lv800State& s) {
    return WhenOn(s, "LV800_KM_SetModel", [&] { return Cmd2_WriteModel(value); });
}

int LV800_KM_SetMargine(uint32_t a, uint32_t b, Lv800State& s) {
    return WhenOn(s, "LV800_KM_SetMargine", [&] { return Cmd2_WriteMargin(a, b); });
}

// The sense is turned round from RefuseWhenOff: true means refused, and the caller supplies the
// status itself.
bool RefuseWhenOffFailStatus(const Lv800State& s, const char* operation) {
    if (g_scannerOn == 1) return false;
    if (s.log_enabled)
        std::printf("%s : %s_KM_ScannerOn() Fail Status\n", operation, s.variant->log_prefix);
    return true;
}

int LV800_KM_TDelay(uint32_t value, Lv800State& s) {
    // Kept in a local string because c_str() has to stay valid until the refusal line is printed.
    const std::string name = std::string(s.variant->log_prefix) + "_KM_TDelay";
    return WhenOn(s, name.c_str(), [&] { return Cmd2_WriteTDelay(value); });
}

int LV800_KM_IsDevice(Lv800State& s) {
    const std::string name = std::string(s.variant->log_prefix) + "_KM_IsDevice";
    if (RefuseWhenOffFailStatus(s, name.c_str())) return TOLMARIX_SCANNER_OFF;
    uint32_t word = 0;
    return StatusOf(s, Cmd2_ReadStatus(word));
}

int LV800_MotorStart(Lv800State& s) {
    const bool first = s.variant->motor_checked_first;
    if (first && g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    // With motor_checked_first the scanner-off answer wins over this shortcut; without it a motor
    // already running answers success even while the scanner is off.
    if (g_motorRunning) return TOLMARIX_OK;
    if (first) g_motorRunning = 1;
    const int status = StatusOf(s, Cmd2_MotorStart());
    if (status == TOLMARIX_OK) g_motorRunning = 1;
    return status;
}

int LV800_MotorStop(Lv800State& s) {
    if (s.variant->motor_checked_first && g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    const int result = Cmd2_MotorStop();
    g_motorRunning = 0;
    return StatusOf(s, result);
}

int LV800_DefaultSetting(Lv800State& s) { return StatusOf(s, Cmd2_LoadDefaultSetting()); }

int LV800_CheckDevice(Lv800State& s) { return StatusOf(s, Cmd2_CheckDevice()); }

int LV800_SetLedState(uint8_t value, Lv800State& s) { return StatusOf(s, Cmd2_SetLed(value)); }

int LV800_ReadFirmwareMajor(uint8_t& major, Lv800State& s) {
    return StatusOf(s, Cmd2_ReadFirmwareMajor(major));
}

int LV800_ReadFirmwareMinor(uint8_t& minor, Lv800State& s) {
    return StatusOf(s, Cmd2_ReadFirmwareMinor(minor));
}

int LV800_ReadUsbSpeed(uint8_t& speed, Lv800State& s) {
    return StatusOf(s, Cmd2_ReadUsbSpeed(speed));
}

int LV800_ReadPixelFormat(uint32_t& code, Lv800State& s) {
    uint8_t byte = 0;
    const int result = Cmd2_ReadPixelDataSize(byte);
    // A failed read leaves both targets alone, which matters because later scans size their data
    // by s.pixel_format.
    if (result == 1) code = s.pixel_format = byte;
    return StatusOf(s, result);
}

int LV800_EjectRaw(uint32_t value, Lv800State& s) {
    // The leading 0 distinguishes this from LV800_RejectRaw, which sends 1 in the same request.
    // The cast keeps the low byte, so 0x102 goes out as 2.
    return StatusOf(s, Cmd2_Eject(0, static_cast<uint8_t>(value)));
}

int LV800_FactorySetting(Lv800State& s) {
    Cmd2_LoadFactorySetting();
    return StatusOf(s, Cmd2_SaveDefaultSetting());
}

int LV800_SetReq197(uint32_t a, uint32_t b, Lv800State& s) {
    return StatusOf(s, Cmd2_WriteUseOption(a, b));
}

int LV800_SetReq198(uint32_t value, Lv800State& s) { return StatusOf(s, Cmd2_WriteOptionC6(value)); }

int LV800_SetLedBrightRaw(uint8_t value, Lv800State& s) { return StatusOf(s, Cmd2_SetLamp(value)); }

int LV800_Reset(Lv800State& s) { return StatusOf(s, Cmd2_Reset()); }

int LV800_RejectRaw(uint32_t value, Lv800State& s) {
    return StatusOf(s, Cmd2_Eject(1, static_cast<uint8_t>(value)));
}

}  // namespace tolmarix::lv800
