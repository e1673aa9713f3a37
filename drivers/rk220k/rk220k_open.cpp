// The RK220K's open (the open table's entry for model code 4) and close (what VQ_DeviceClose
// runs for the model before it closes the link), and the switches and requests they send.
#include "drivers/rk220k/rk220k_open.h"

#include <array>

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_print_head.h"
#include "drivers/rk220k/rk220k_settings.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/stored_deskew_image.h"

namespace tolmarix::rk220k {

namespace {
constexpr uint32_t kModelValue = 1;   // request 0x74
constexpr uint32_t kFeedForward = 1;  // the motor direction the open sets
constexpr uint8_t kLampOff = 0;

// The caches as the device reports them; an entry whose read fails keeps its value.
void ReadCaches() {
    Rk220kState& s = g_rk220k;
    for (uint8_t side = 0; side < kSides; ++side) {
        for (uint8_t channel = 0; channel < kChannels; ++channel) {
            AdcGroup group;  // the getter fills the cache itself
            RK220K_VQ_GetColorAdcParam(channel, side, &group.gain, &group.offset, &group.bright,
                                       &group.contrast);
        }
    }
    std::array<uint8_t, kChannels> thresholds{};
    RK220K_VQ_GetThresholdColor(0, &thresholds[0], &thresholds[1], &thresholds[2]);
    for (uint8_t side = 0; side < kSides; ++side)
        for (uint8_t channel = 0; channel < kChannels; ++channel)
            RK220K_VQ_GetColorLedBright(channel, side, &s.led_cache[side][channel]);
}
}  // namespace

// Every request after the device check goes out whatever the earlier answers; a device that
// answers only partly still opens. Unlike the other models, the scanner stays on.
int RK220K_VQ_DeviceOpen() {
    if (RK220K_CheckDevice() != TOLMARIX_OK) return TOLMARIX_DEVICE_ERROR;
    RK220K_SetScannerOn();
    Rk220kState& s = g_rk220k;

    // A version byte that does not arrive counts as 0.
    uint8_t version = 0, sub_version = 0;
    RK220K_ReadFirmwareVersion(&version);
    RK220K_ReadFirmwareSubVersion(&sub_version);
    s.firmware_word = static_cast<uint16_t>(version << 8 | sub_version);

    RK220K_KM_SetModel(kModelValue);
    RK220K_KM_DefaultSetting();
    RK220K_VQ_SetMotorDir(kFeedForward);
    ReadCaches();
    RK220K_VQ_SetImageDPI(static_cast<uint32_t>(g_imageDpi));
    RK220K_SetTPHMoveSpeed(s.tph_move_speed[0]);

    // A geometry that cannot be read counts as no stored image.
    s.rom_image_info = {0, 0};
    s.ram_image_info = {0, 0};
    RK220K_ReadPrintImageInfo();
    RK220K_SetPrintImageInfo(kRomImageArea, s.rom_image_info[0], s.rom_image_info[1]);
    RK220K_SetPrintImageInfo(kRamImageArea, s.ram_image_info[0], s.ram_image_info[1]);
    s.image_stored = s.rom_image_info[0] != 0 || s.rom_image_info[1] != 0 ? 1 : 0;
    s.usb_check_supported = s.firmware_word >= kFirstUsbCheckWord ? 1 : 0;
    return TOLMARIX_OK;
}

// The stored deskew image is released; the USB check ends and the motor stops only while the
// scanner is on; the LED goes off in any case. The link stays open for VQ_DeviceClose.
int RK220K_VQ_DeviceClose() {
    ReleaseStoredDeskewImage();
    RK220K_EndUsbCheck();
    RK220K_ScannerOff();
    return TOLMARIX_OK;
}

int RK220K_ScannerOff() {
    RK220K_MotorStop();
    RK220K_SetLamp(kLampOff);
    g_scannerOn = 0;
    return TOLMARIX_OK;
}

int RK220K_MotorStop() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    const int result = Cmd1_MotorStop();
    g_motorRunning = 0;
    return FromCommand(result);
}

int RK220K_MotorStart() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_OK;
    g_motorRunning = 1;
    return FromCommand(Cmd1_MotorStart());
}

int RK220K_MotorGo(uint32_t value) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_MotorGo(value));
}

int RK220K_SetLamp(uint8_t value) { return FromCommand(Cmd1_SetLed(value)); }

int RK220K_SetScannerOn() {
    g_scannerOn = 1;
    return TOLMARIX_OK;
}

int RK220K_CheckDevice() { return FromCommand(Cmd1_CheckDevice()); }

int RK220K_ReadFirmwareVersion(uint8_t* byte) { return ReadByteInto(Cmd1_ReadFirmwareMajor, byte); }

int RK220K_ReadFirmwareSubVersion(uint8_t* byte) {
    return ReadByteInto(Cmd1_ReadFirmwareMinor, byte);
}

int RK220K_KM_SetModel(uint32_t value) { return FromCommand(Cmd1_WriteModel(value)); }
int RK220K_KM_DefaultSetting() { return FromCommand(Cmd1_LoadDefaultSetting()); }

int RK220K_Reset() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_Reset());
}

int RK220K_KM_FactorySetting() {
    Cmd1_LoadFactorySetting();
    return FromCommand(Cmd1_SaveDefaultSetting());
}

int RK220K_ReadFirmwareVersion4(uint8_t* byte) {
    return ReadByteInto(Cmd1_ReadFirmwareMajor4, byte);
}

int RK220K_KM_IsDevice() {
    uint32_t word = 0;
    return FromCommand(Cmd1_ReadStatus(word));
}

int RK220K_GetUsbSpeed(uint8_t* speed) { return ReadByteInto(Cmd1_ReadUsbSpeed, speed); }

}  // namespace tolmarix::rk220k
