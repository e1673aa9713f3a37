// The RK220K's open (the open table's entry for model code 4) and close (what VQ_DeviceClose
// runs for the model before it closes the link).
#include <array>

#include "core/connection_state.h"
#include "drivers/rk220k/rk220k_color_config.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_options.h"
#include "drivers/rk220k/rk220k_print_image_info.h"
#include "drivers/rk220k/rk220k_single_requests.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/stored_deskew_image.h"

namespace tolmarix::rk220k {

namespace {
constexpr uint32_t kModelValue = 1;   // request 0x74
constexpr uint32_t kFeedForward = 1;  // the motor direction the open sets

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

}  // namespace tolmarix::rk220k
