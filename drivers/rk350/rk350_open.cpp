#include "drivers/rk350/rk350_open.h"

#include "core/connection_state.h"
#include "device/platform_table.h"
#include "drivers/rk350/rk350_adc.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_requests.h"
#include "drivers/rk350/rk350_settings.h"
#include "drivers/rk350/rk350_version_probe.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

namespace {
constexpr uint32_t kOpenPauseMs = 1000;
constexpr uint32_t kModel = 1;
constexpr uint32_t kOpenMotorDir = 1;

// A byte that cannot be read comes from what the identification read of the same device moments
// before (the major byte), or is 0 (the minor byte).
uint16_t ReadVersionWord() {
    uint8_t major = g_firmwareMajor;
    uint8_t minor = 0;
    RK350_ReadFirmwareVersion(&major);
    RK350_ReadFirmwareSubVersion(&minor);
    return static_cast<uint16_t>(major << 8 | minor);
}

// The geometry goes back to the device only as it was read: zeros written after a failed read
// would erase the device's record of its stored images.
void RenewPrintGeometry(Rk350State& s) {
    s.print_geometry = {0, 0, 0, 0};
    if (RK350_ReadPrintImageInfo(s) == TOLMARIX_OK) {
        const PrintImageGeometry& g = s.print_geometry;
        RK350_SetPrintImageInfo(0, static_cast<uint32_t>(g.rom_bytes_per_line),
                                static_cast<uint32_t>(g.rom_lines));
        RK350_SetPrintImageInfo(1, static_cast<uint32_t>(g.ram_bytes_per_line),
                                static_cast<uint32_t>(g.ram_lines));
    }
    const PrintImageGeometry& g = s.print_geometry;
    s.image_stored = g.rom_bytes_per_line != 0 || g.rom_lines != 0 ? 1 : 0;
}

void FillAdcCaches(Rk350State& s) {
    AdcGroup group;
    for (int set = 0; set < kAdcSets; ++set) GetAdcSet(set, group, s);
    AdcConfig config;
    GetAdcConfig(config, s);
}
}  // namespace

void OpenSequence(const Variant& v, Rk350State& s) {
    RK350_SetScannerOn();
    RK350_CheckDevice();
    PlatformSleepMs(kOpenPauseMs);
    s.version_word = ReadVersionWord();
    RK350_Command116(kModel);
    RK350_Command112();
    RK350_SetMotorDir(kOpenMotorDir, s);
    SetImageDpi(static_cast<uint32_t>(g_imageDpi), v, s);
    RK350_SetLedBright(s.led_bright, s);
    RK350_SetMotorSpeed(v.open_motor_speed.value_or(static_cast<uint16_t>(s.motor_speed_code)),
                        s);
    RK350_SetTPHMoveSpeed(static_cast<uint32_t>(s.head_move_speed[0]),
                          static_cast<uint32_t>(s.head_move_speed[1]), s);
    RenewPrintGeometry(s);
    FillAdcCaches(s);
    RK350_ScannerOff();
}

// The entries.
// The scanner is left switched off: the application switches it on before it scans. A device
// that stops answering half-way shows itself only later.
int RK350_VQ_DeviceOpen() {
    OpenSequence(kRk350Variant, g_rk350);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk350
